/*
 * These tests pin down how TKaFile keeps a name and a block of bytes together, in memory, in a
 * length-prefixed stream form and on disk. The helpers above the fixture build a file from a
 * string and turn streams back into strings, so a test can compare whole byte sequences, zeros
 * included. Stream tests write a record, rewind and read it into another object, or feed in
 * hand-made damaged records. Disk tests run inside a fresh temporary folder and check the result
 * through plain file calls rather than through TKaFile itself.
 */
#include "Kalix/core/Kafile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Kalix/core/Kaexception.h"
#include "platform/win/Paths.h"

namespace {

// Takes the bytes straight from Memory and Size, so the result doesn't depend on the stream
// position and leaves it unchanged.
std::string Contents(const TKaFile& f)
{
    TMemoryStream* m = f.GetFile();
    return std::string(static_cast<const char*>(m->Memory()), static_cast<size_t>(m->Size()));
}

std::string Written(const TKaFile& f)
{
    TMemoryStream m;
    f.Write(&m);
    return std::string(static_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size()));
}

// The position is left behind the last byte written, so a test that needs another one has to seek
// first.
TKaFile Named(const char* name, const std::string& bytes)
{
    TKaFile f;
    f.ChangeName(name);
    if (!bytes.empty()) f.GetFile()->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    return f;
}

void ReadFrom(TKaFile& f, const std::string& bytes)
{
    TMemoryStream m;
    if (!bytes.empty()) m.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    // WriteBuffer leaves the position at the end; without the rewind every Read would meet an
    // exhausted stream.
    m.SetPosition(0);
    f.Read(&m);
}

class KaFileDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string base = platform::TempDir() + "kafile-XXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer of base,
        // and dir_ is set only once the final name is known.
        ASSERT_NE(::mkdtemp(base.data()), nullptr);
        dir_ = base;
    }
    void TearDown() override
    {
        // The error_code overload reports a failed removal through ec, so cleaning up throws no
        // filesystem error out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string N(const std::string& rel) const { return dir_ + "/" + rel; }
    TKaString A(const std::string& rel) const { return TKaString(N(rel).c_str()); }
    void Put(const std::string& rel, const std::string& bytes)
    {
        std::ofstream f(N(rel), std::ios::binary);
        f << bytes;
    }
    std::string Get(const std::string& rel) const
    {
        std::ifstream f(N(rel), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::string dir_;
};

TEST(KaFile, Sha1OfTheContents)
{
    TKaFile empty;
    EXPECT_EQ(std::string(empty.GetSHA1Hash().c_str()), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    TKaFile abc = Named("a.txt", "abc");
    abc.GetFile()->Seek(0, soFromEnd);  // the position does not matter
    EXPECT_EQ(std::string(abc.GetSHA1Hash().c_str()), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

TEST(KaFile, StreamFormOfANamedFile)
{
    TKaFile f = Named("a.txt", "abc");
    const std::string bytes = Written(f);
    // Lengths are four bytes, lowest first: 4 + 5 for the name and 4 + 3 for the contents give 16.
    // The count is passed explicitly because the string would otherwise end at the first zero.
    EXPECT_EQ(bytes, std::string("\x05\0\0\0" "a.txt" "\x03\0\0\0" "abc", 16));
    TKaFile back;
    ReadFrom(back, bytes);
    EXPECT_EQ(std::string(back.GetFileName().c_str()), "a.txt");
    EXPECT_EQ(Contents(back), "abc");
    EXPECT_EQ(back.GetFile()->Position(), 0);
}

TEST(KaFile, NamedButEmptyAndUnnamedFiles)
{
    // A named file keeps its contents length even when that is zero: 4 + 1 + 4 = 9 bytes.
    EXPECT_EQ(Written(Named("x", "")), std::string("\x01\0\0\0" "x" "\0\0\0\0", 9));
    // Contents without a name are not written, and read back empty.
    const std::string bytes = Written(Named("", "data"));
    // With an empty name the record is just the zero name length, with no contents length after
    // it, so a reader must stop there too.
    EXPECT_EQ(bytes, std::string("\0\0\0\0", 4));
    TKaFile back = Named("old", "old");
    ReadFrom(back, bytes);
    EXPECT_EQ(std::string(back.GetFileName().c_str()), "");
    EXPECT_EQ(back.GetSize(), 0u);
}

TEST(KaFile, DamagedRecordsAreBounded)
{
    TKaFile f;
    // A name length past the end: the stream's read error, no allocation.
    EXPECT_THROW(ReadFrom(f, std::string("\xFF\xFF\xFF\x7F" "a", 5)), EReadError);
    // A contents size past the end: the name is already there.
    EXPECT_THROW(ReadFrom(f, std::string("\x01\0\0\0" "n" "\xFF\xFF\xFF\x7F" "ab", 11)), EReadError);
    // The name is stored before the contents are checked, so a failed read can leave the object
    // partly replaced.
    EXPECT_EQ(std::string(f.GetFileName().c_str()), "n");
    // Short stream inside the lengths themselves.
    EXPECT_THROW(ReadFrom(f, std::string("\x01\0", 2)), EReadError);
    // Negative lengths count as none.
    ReadFrom(f, std::string("\xFE\xFF\xFF\xFF", 4));
    EXPECT_EQ(f.GetFileName().Length(), 0);
    // The contents length here is -1 as a signed number: the name is kept and the contents are
    // empty.
    ReadFrom(f, std::string("\x01\0\0\0" "n" "\xFF\xFF\xFF\xFF", 9));
    EXPECT_EQ(std::string(f.GetFileName().c_str()), "n");
    EXPECT_EQ(f.GetSize(), 0u);
}

TEST(KaFile, CopyAndAssignmentCopyEverything)
{
    TKaFile a = Named("foto.jpg", std::string("\0\x01\x02", 3));
    TKaFile b(a);
    EXPECT_EQ(std::string(b.GetFileName().c_str()), "foto.jpg");
    EXPECT_EQ(Contents(b), std::string("\0\x01\x02", 3));
    TKaFile c = Named("other", "longer contents");
    c = a;
    EXPECT_EQ(std::string(c.GetFileName().c_str()), "foto.jpg");
    EXPECT_EQ(Contents(c), std::string("\0\x01\x02", 3));
    // Self-assignment must not clear the target before copying, or the three bytes would be lost.
    c = c;
    EXPECT_EQ(c.GetSize(), 3u);
    // The copies are independent.
    a.ClearContents();
    EXPECT_EQ(std::string(a.GetFileName().c_str()), "foto.jpg");
    EXPECT_EQ(b.GetSize(), 3u);
    a.Clear();
    EXPECT_EQ(a.GetFileName().Length(), 0);
}

TEST_F(KaFileDisk, LoadKeepsTheNameWithoutFolders)
{
    Put("Dům.jpg", std::string("\xFF\xD8\0jpeg", 7));  // the name in code page 1250 on purpose: not found
    Put(reinterpret_cast<const char*>(u8"Dům.jpg"), std::string("\xFF\xD8\0jpeg", 7));
    TKaFile f;
    f.LoadFile(A("Dům.jpg"));
    EXPECT_EQ(std::string(f.GetFileName().c_str()), "Dům.jpg");
    EXPECT_EQ(Contents(f), std::string("\xFF\xD8\0jpeg", 7));
    // A path with backslashes and the path constructor.
    TKaString back((dir_ + "\\Dům.jpg").c_str());
    // The last folder separator is a backslash while dir_ uses slashes; both must be understood to
    // open the file and to cut the name out.
    TKaFile g(back);
    EXPECT_EQ(std::string(g.GetFileName().c_str()), "Dům.jpg");
    EXPECT_EQ(g.GetSize(), 7u);
}

TEST_F(KaFileDisk, LoadOfAMissingFileLeavesItEmpty)
{
    TKaFile f = Named("old.txt", "old");
    // The earlier name and bytes are dropped even though nothing is loaded, and no exception is
    // raised.
    f.LoadFile(A("missing.txt"));
    EXPECT_EQ(f.GetFileName().Length(), 0);
    EXPECT_EQ(f.GetSize(), 0u);
    TKaFile g(A("missing.txt"));
    EXPECT_EQ(g.GetSize(), 0u);
    f.LoadFile(TKaString(dir_.c_str()));  // a folder is no file
    EXPECT_EQ(f.GetSize(), 0u);
}

TEST_F(KaFileDisk, SaveWritesTheBytesOrNothing)
{
    TKaFile empty = Named("e.txt", "");
    // A file without contents creates nothing on disk, so access has to fail.
    empty.SaveFile(A("e.txt"));
    EXPECT_NE(::access(N("e.txt").c_str(), F_OK), 0);

    Put("out.bin", "previous longer contents");
    // An unusual mode is set beforehand to show that saving over an existing file keeps its
    // permissions. The 24 old bytes must also shrink to the 4 new ones.
    ASSERT_EQ(::chmod(N("out.bin").c_str(), 0640), 0);
    TKaFile f = Named("out.bin", std::string("\0new", 4));
    // Saving has to start from byte 0, not from here, and it leaves the position at 0 afterwards.
    f.GetFile()->Seek(2, soFromBeginning);
    f.SaveFile(A("out.bin"));
    EXPECT_EQ(Get("out.bin"), std::string("\0new", 4));
    struct stat st;
    ASSERT_EQ(::stat(N("out.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(f.GetFile()->Position(), 0);

    try {
        f.SaveFile(A("no/such/folder/x.bin"));
        FAIL() << "saving into a missing folder is an error";
    } catch (const EFCreateError& e) {
        EXPECT_NE(std::string(e.Message.c_str()).find("Nelze vytvořit soubor"), std::string::npos);
    }
}

}  // namespace
