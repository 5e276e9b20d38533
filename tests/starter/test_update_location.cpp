// The unit both programs share: the update server from the system
// configuration, the update folder and "version.ini".
#include <sys/stat.h>
#include <unistd.h>

#include "starter/common/UpdateLocation.h"
#include "tests/starter/TestSystemConfig.h"

namespace fs = std::filesystem;

namespace {

std::string TempFolder(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    fs::path p = fs::path(tmp && *tmp ? tmp : "/tmp") / (std::string("vestora-loc-") + name + "-" +
                                                         std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string() + "/";
}

}  // namespace

TEST(UpdateServerSource, SystemConfigurationOrBuiltInHost)
{
    struct Case {
        const char* ini;
        const char* host;
        unsigned port;
    } cases[] = {
        {"[Software\\TARNEL-KVD\\Vestora\\Aktualizace]\nServer=127.0.0.1\nPort=8443\n", "127.0.0.1", 8443},
        {"[Software\\TARNEL-KVD\\Vestora\\Aktualizace]\nServer=update.example.cz\n", "update.example.cz", 443},
        {"[Software\\TARNEL-KVD\\Vestora\\Aktualizace]\nPort=70000\n", "aktualizace.tarnel-kvd.cz", 443},
        {"[Software\\TARNEL-KVD\\Vestora\\Aktualizace]\nServer=evil/path?x\nPort=abc\n", "aktualizace.tarnel-kvd.cz",
         443},
        {"[Software\\TARNEL-KVD\\Vestora\\Jine]\nServer=127.0.0.1\nPort=8443\n", "aktualizace.tarnel-kvd.cz", 443},
    };
    const std::string base = TempFolder("server");
    int n = 0;
    for (const Case& c : cases) {
        TestSystemConfig config(base + std::to_string(n++), c.ini);
        const UpdateServer s = ReadUpdateServer();
        EXPECT_EQ(s.host, c.host) << c.ini;
        EXPECT_EQ(s.port, c.port) << c.ini;
    }
    // No system configuration at all.
    TestSystemConfig none(base + "none", "");
    setenv("XDG_CONFIG_DIRS", (base + "nowhere").c_str(), 1);
    EXPECT_EQ(ReadUpdateServer().host, "aktualizace.tarnel-kvd.cz");
    EXPECT_EQ(ReadUpdateServer().port, 443u);
}

TEST(VersionIni, ParsedFromTheFirst127Bytes)
{
    const std::string base = TempFolder("ini");
    struct Case {
        std::string text;
        unsigned major, minor, release;
    } cases[] = {
        {"1.5.76.", 1, 5, 76},
        {"1.2", 0, 0, 0},
        {"", 0, 0, 0},
        {"garbage", 0, 0, 0},
        // 500 bytes: the first 127 count, and they hold a whole version
        // ended by the zero bytes after it.
        {std::string("2.0.1.") + std::string(494, '\0'), 2, 0, 1},
        // The text is cut at byte 127: what follows does not spoil it.
        {std::string("2.0.1.") + std::string(121, '\0') + "garbage", 2, 0, 1},
        // A version that begins at byte 128 is never seen.
        {std::string(127, ' ') + "3.1.4.", 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::ofstream(base + "version.ini", std::ios::binary) << c.text;
        const TVestoraVersion v = ReadVersionIni((base + "version.ini").c_str());
        EXPECT_EQ(v.Major, c.major) << c.text;
        EXPECT_EQ(v.Minor, c.minor) << c.text;
        EXPECT_EQ(v.Release, c.release) << c.text;
    }
    EXPECT_EQ(ReadVersionIni((base + "missing.ini").c_str()).Major, 0u);
}

TEST(VersionIni, ReadOnlyProgramFolderGivesTheDataFoldersFile)
{
    const std::string program = TempFolder("program");
    std::ofstream(program + "version.ini") << "1.5.70.";
    SetUpdateProgramFolderForTests(program.c_str());
    // Writable: the program folder's own file, and updates land beside it.
    EXPECT_STREQ(VersionIniReadPath().c_str(), (program + "version.ini").c_str());
    EXPECT_STREQ(UpdateFolder().c_str(), (program + "Update/").c_str());
    EXPECT_EQ(ReadInstalledVersion().Release, 70u);

    const std::string data = std::string(ProgramDataFolder().c_str());
    fs::create_directories(data);
    std::ofstream(data + "version.ini") << "1.5.76.";
    // A folder nobody can write into, root included: its path runs
    // through a plain file.
    std::ofstream(program + "plain") << "x";
    const std::string readOnly = program + "plain/folder/";
    SetUpdateProgramFolderForTests(readOnly.c_str());
    EXPECT_STREQ(VersionIniWritePath().c_str(), (data + "version.ini").c_str());
    EXPECT_EQ(ReadInstalledVersion().Release, 76u);
    EXPECT_STREQ(UpdateFolder().c_str(), (data + "Update/").c_str());
    fs::remove(data + "version.ini");
    SetUpdateProgramFolderForTests("");
}
