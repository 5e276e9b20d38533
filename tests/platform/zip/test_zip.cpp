// Zip archives: an archive is written whole, or none is left.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/zip/Zip.h"
#include "support/TestFiles.h"
#include "support/WithoutLibraries.h"

namespace {

std::string ArchivePath(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

// The archive holds its one entry under its name: a local header first, the
// central directory's end last.
TEST(Zip, TheArchiveHoldsItsEntry)
{
    const std::string path = ArchivePath("entry.zip");
    ASSERT_TRUE(platform::ZipSingleEntry(path, "Vestora.elf", std::string(5000, 'x')));
    const std::string bytes = vestora_test::WholeFile(path);
    std::remove(path.c_str());
    ASSERT_GT(bytes.size(), 22u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
    EXPECT_EQ(bytes.substr(30, 11), "Vestora.elf");
    EXPECT_EQ(bytes.substr(bytes.size() - 22, 4), std::string("PK\x05\x06", 4));
    // Deflated: far shorter than the 5000 bytes it holds.
    EXPECT_LT(bytes.size(), 1000u);
}

// The zip library is loaded when the first archive is written. Where it
// cannot be loaded, the writing fails and leaves no archive (the crash
// report is then not packed), and the program goes on.
TEST(ZipWithoutLibrary, NoArchiveIsLeft)
{
    vestora_test::ExpectWithoutLibraries(
        {"libminizip.so.1"}, [] { return std::string("the report"); },
        [](const std::string& report) {
            const std::string path = ArchivePath("without-library.zip");
            std::string faults;
            if (platform::ZipSingleEntry(path, "Vestora.elf", report))
                faults += "written\n";
            if (Exists(path))
                faults += "an archive left\n";
            return faults;
        });
}
