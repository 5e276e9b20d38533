/*
 * Checks the free functions around files and streams: splitting and joining path texts, finding
 * system folders, working on real files, and the binary form of values in a stream. The path tests
 * compare text alone and mix Windows and Linux separators. The file tests run in a temporary
 * folder per test, where one helper makes the program's form of a path and another the form the
 * system calls take, so results are checked from outside the tested code. The stream tests write
 * into a TMemoryStream, compare its bytes, rewind and read back, or load handmade bytes to provoke
 * the errors.
 */
#include "Kalix/core/Kastream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kafile.h"
#include "platform/win/Paths.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

namespace {
// Takes the whole content whatever the current position is. The explicit size keeps zero bytes, at
// which a plain C string would end.
std::string StreamBytes(TMemoryStream& m)
{
    return std::string(static_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size()));
}

// Replaces the content and rewinds, since writing leaves the position at the end, where a read
// would find nothing. With an empty text it simply resets the stream for the next write. Bytes
// that contain a zero must come as a std::string built with a length, or the text would stop at
// the first zero.
TMemoryStream* StreamOf(TMemoryStream& m, const std::string& bytes)
{
    m.Clear();
    if (!bytes.empty()) m.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    m.SetPosition(0);
    return &m;
}

// ---------------------------------------------------------------------------
// Path texts

struct PathCase {
    // The expected dir keeps its closing separator, so dir and name joined give the path back,
    // except where a "." has to stand in: "C:a.pos" has a drive but no folder and gives "C:.\\".
    const char* path;
    const char* dir;
    const char* name;
};

class DirAndName : public ::testing::TestWithParam<PathCase> {};

TEST_P(DirAndName, SplitsThePath)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(Raw(GetDir(c.path)), c.dir) << c.path;
    EXPECT_EQ(Raw(GetDir(TKaString(c.path))), c.dir) << c.path;
    EXPECT_EQ(Raw(GetName(c.path)), c.name) << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, DirAndName,
    ::testing::Values(PathCase{"C:\\data\\a.pos", "C:\\data\\", "a.pos"}, PathCase{"C:a.pos", "C:.\\", "a.pos"},
                      // A bare name has no Windows form to follow: the separator written is '/'.
                      PathCase{"a.pos", "./", "a.pos"},
                      PathCase{"/home/jan/Posudky/Dům.pos", "/home/jan/Posudky/", "Dům.pos"},
                      PathCase{"/home/jan\\mix/a.pos", "/home/jan\\mix/", "a.pos"},
                      PathCase{"dir/", "dir/", ""}, PathCase{"", "./", ""}));

// Null and empty differ: an empty path yields "./", a null one yields an empty text, and the form
// with an output argument leaves that argument untouched.
TEST(PathTexts, NullPaths)
{
    EXPECT_EQ(Raw(GetDir(static_cast<const char*>(nullptr))), "");
    TKaString dir("keep");
    GetDir(nullptr, dir);
    EXPECT_EQ(Raw(dir), "keep");
    GetDir("x/y", dir);
    EXPECT_EQ(Raw(dir), "x/");
    EXPECT_EQ(Raw(GetName(static_cast<const char*>(nullptr))), "");
    EXPECT_EQ(Raw(GetExtension(static_cast<const char*>(nullptr))), "");
}

// Only the last dot of the last path part counts, so "a.b.pos" splits into "a.b" and "pos". The
// extension comes without its dot and in its own letter case. For "name." the extension is empty,
// yet the dot is still trimmed.
struct ExtensionCase {
    const char* name;
    const char* extension;
    const char* trimmed;
};

class Extensions : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(Extensions, OfTheLastPart)
{
    const ExtensionCase& c = GetParam();
    EXPECT_EQ(Raw(GetExtension(c.name)), c.extension) << c.name;
    EXPECT_EQ(Raw(TrimExtension(c.name)), c.trimmed) << c.name;
    EXPECT_EQ(Raw(ReplaceExtension(c.name, ".bak")), std::string(c.trimmed) + ".bak") << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Extensions,
    ::testing::Values(ExtensionCase{"a.b.pos", "pos", "a.b"}, ExtensionCase{"file", "", "file"},
                      ExtensionCase{"D:\\Data\\Dum.BAK", "BAK", "D:\\Data\\Dum"},
                      // A dot in a folder name is no extension: the backup of a file
                      // without extension stays in its folder.
                      ExtensionCase{"C:\\x.y\\file", "", "C:\\x.y\\file"},
                      ExtensionCase{"/home/u/.local/share/Vestora QZ/Options", "",
                                    "/home/u/.local/share/Vestora QZ/Options"},
                      ExtensionCase{"/home/u/.local/Options.dat", "dat", "/home/u/.local/Options"},
                      ExtensionCase{"name.", "", "name"}));

// No dot is added between the name and the new extension, so the caller has to include it. An
// empty replacement therefore acts like TrimExtension.
TEST(PathTexts, ReplaceExtensionTakesTheExtensionAsGiven)
{
    EXPECT_EQ(Raw(ReplaceExtension("a.b.pos", ".bak")), "a.b.bak");
    EXPECT_EQ(Raw(ReplaceExtension(TKaString("report.rtf"), TKaString(".pdf"))), "report.pdf");
    EXPECT_EQ(Raw(ReplaceExtension("x.pos", "")), "x");
}

// Each character that Windows forbids in a file name becomes one '-'. Both separators are among
// them, so this is for a bare name and would flatten a whole path.
TEST(PathTexts, CorrectFileName)
{
    EXPECT_EQ(Raw(CorrectFileName("a/b:c?")), "a-b-c-");
    EXPECT_EQ(Raw(CorrectFileName("\\|*<>\"ok")), "------ok");
    EXPECT_EQ(Raw(CorrectFileName(TKaString("Posudek č. 12"))), "Posudek č. 12");
}

// Whole folder names are compared, not leading characters. For "C:\\AB\\x.txt" against "C:\\A\\"
// the drive is shared, but AB is not A, so "AB\\x.txt" remains. The base may come with or without
// its closing separator, and with another drive the full path is returned.
struct TrimCase {
    const char* path;
    const char* base;
    const char* result;
};

class TrimDirs : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimDirs, DropsTheSharedFolders)
{
    const TrimCase& c = GetParam();
    EXPECT_EQ(Raw(TrimDir(c.path, c.base)), c.result) << c.path << " vs " << c.base;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, TrimDirs,
    ::testing::Values(TrimCase{"C:\\A\\B\\c.txt", "C:\\A\\", "B\\c.txt"},
                      TrimCase{"C:\\A\\B\\c.txt", "C:\\A", "B\\c.txt"},
                      TrimCase{"C:\\AB\\x.txt", "C:\\A\\", "AB\\x.txt"},
                      TrimCase{"C:\\A\\B\\c.txt", "D:\\", "C:\\A\\B\\c.txt"},
                      TrimCase{"/opt/vestora/bin/Posudky/a.pos", "/opt/vestora/bin/", "Posudky/a.pos"},
                      // The two separators agree with each other.
                      TrimCase{"/opt/vestora/a.pos", "\\opt\\vestora\\", "a.pos"},
                      TrimCase{"\\x.txt", "D:", "x.txt"}));

// The separator added follows the ones already in the path: a backslash for "C:\\data", a slash
// for "/home/jan" and for an empty text. A path that already ends in one gets no second.
TEST(PathTexts, AddAndRemoveBackslash)
{
    TKaString p("C:\\data");
    EXPECT_EQ(Raw(AddBackslash(p)), "C:\\data\\");
    EXPECT_EQ(Raw(AddBackslash(p)), "C:\\data\\");
    EXPECT_EQ(Raw(RemoveBackslash(p)), "C:\\data");
    TKaString linux("/home/jan");
    EXPECT_EQ(Raw(AddBackslash(linux)), "/home/jan/");
    EXPECT_EQ(Raw(RemoveBackslash(linux)), "/home/jan");
    TKaString empty;
    EXPECT_EQ(Raw(AddBackslash(empty)), "/");
    TKaString none;
    EXPECT_EQ(Raw(RemoveBackslash(none)), "");
}

// ---------------------------------------------------------------------------
// System folders

TEST(SystemFolders, FollowTheEnvironment)
{
    const std::string exe = platform::ExecutablePath();
    EXPECT_EQ(Raw(GetExeName()), exe);
    const std::string exeDir = Raw(GetExeDir());
    EXPECT_EQ(exeDir, exe.substr(0, exe.rfind('/') + 1));
    TKaString out;
    GetExeDir(out);
    EXPECT_EQ(Raw(out), exeDir);
    GetExeName(out);
    EXPECT_EQ(Raw(out), exe);

    const char* tmp = std::getenv("TMPDIR");
    // A TMPDIR that is unset or not absolute is ignored in favour of /tmp. Closing slashes are
    // then cut, so "/var/tmp//" and "/var/tmp" both lead to "/var/tmp/" in the comparison.
    std::string expectedTmp = tmp && tmp[0] == '/' ? tmp : "/tmp";
    while (expectedTmp.size() > 1 && expectedTmp.back() == '/') expectedTmp.pop_back();
    EXPECT_EQ(Raw(GetTmpDir()), expectedTmp + "/");
    GetTmpDir(out);
    EXPECT_EQ(Raw(out), expectedTmp + "/");

    // The flag makes no difference here: both calls give the same per-user folder, and the common
    // folder is an empty text.
    EXPECT_EQ(Raw(GetDataApplicationDir(true)), platform::XdgDataHome());
    EXPECT_EQ(Raw(GetDataApplicationDir(false)), platform::XdgDataHome());
    EXPECT_EQ(Raw(GetDocumentsDir(true)), platform::XdgDocumentsDir());
    EXPECT_EQ(Raw(GetCommonApplicationDir()), "");
}

TEST(SystemFolders, DrivesAndDisks)
{
    EXPECT_TRUE(DiskExist('C'));
    EXPECT_FALSE(DiskExist('Q'));
    EXPECT_GT(GetDiskSize('C'), 0u);
    EXPECT_LE(GetDiskFree('C'), GetDiskSize('C'));
    // A drive that does not exist reports 0 for both sizes instead of raising an error.
    EXPECT_EQ(GetDiskSize('Q'), 0u);
    EXPECT_EQ(GetDiskFree('Q'), 0u);
}

// ---------------------------------------------------------------------------
// Files and folders

class KastreamFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string base = platform::TempDir() + "kastream-XXXXXX";
        ASSERT_NE(::mkdtemp(base.data()), nullptr);
        dir_ = base;
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Program form (code page 1250) of a path below the folder.
    TKaString A(const std::string& rel) const { return TKaString((dir_ + "/" + rel).c_str()); }
    // The same path as plain bytes for POSIX and the standard library. Czech names passed here
    // have to be UTF-8 literals, while A takes them in the program's own encoding.
    std::string N(const std::string& rel) const { return dir_ + "/" + rel; }
    void Put(const std::string& rel, const std::string& text = "x")
    {
        std::ofstream f(N(rel), std::ios::binary);
        f << text;
    }
    std::string Get(const std::string& rel) const
    {
        std::ifstream f(N(rel), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // access follows links, so a link whose target is gone would also count as missing.
    bool Exists(const std::string& rel) const { return ::access(N(rel).c_str(), F_OK) == 0; }
    // The ASSERT ends only this helper and not the test that called it. One level is made per
    // call, so parents come first.
    void Mkdir(const std::string& rel) { ASSERT_EQ(::mkdir(N(rel).c_str(), 0700), 0); }

    std::string dir_;
};

// FileExist is also true for folders and accepts * and ? patterns, so a caller that needs a folder
// has to ask DirExist.
TEST_F(KastreamFiles, ExistenceOfFilesFoldersAndPatterns)
{
    Put("a.pos");
    Mkdir("Graphics");
    EXPECT_TRUE(FileExist(A("a.pos")));
    EXPECT_TRUE(FileExist(A("Graphics")));
    EXPECT_TRUE(FileExist(A("*.pos")));
    EXPECT_TRUE(FileExist(A("a.p?s")));
    EXPECT_FALSE(FileExist(A("*.rtf")));
    EXPECT_FALSE(FileExist(A("b.pos")));
    EXPECT_FALSE(FileExist(""));
    EXPECT_FALSE(FileExist(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(DirExist(A("Graphics")));
    EXPECT_FALSE(DirExist(A("a.pos")));
    // Either separator, and letter case does not matter.
    TKaString back((dir_ + "\\GRAPHICS").c_str());
    EXPECT_TRUE(DirExist(back));
    EXPECT_TRUE(FileExist(A("A.POS")));
}

TEST_F(KastreamFiles, CzechFileNamesReachTheDiskAsUtf8)
{
    Put(reinterpret_cast<const char*>(u8"Příloha.txt"), "ok");
    EXPECT_TRUE(FileExist(A("Příloha.txt")));
    // The names pass through the program's encoding on the way in and have to come out as UTF-8 on
    // disk. The copy is therefore read back under its UTF-8 name.
    EXPECT_TRUE(KaCopyFile(A("Příloha.txt"), A("Kopie č.1.txt"), false));
    EXPECT_EQ(Get(reinterpret_cast<const char*>(u8"Kopie č.1.txt")), "ok");
}

TEST_F(KastreamFiles, CopyAndRename)
{
    Put("src", "new");
    Put("dst", "old");
    // The last argument allows overwriting. Without it an existing target makes the copy fail, and
    // its old content stays.
    EXPECT_FALSE(KaCopyFile(A("src"), A("dst"), false));
    EXPECT_EQ(Get("dst"), "old");
    EXPECT_TRUE(KaCopyFile(A("src"), A("dst"), true));
    EXPECT_EQ(Get("dst"), "new");
    EXPECT_FALSE(KaCopyFile(A("missing"), A("x"), true));

    EXPECT_FALSE(RenameFile(A("src"), A("dst")));  // an existing target stays
    EXPECT_TRUE(RenameFile(A("src"), A("moved")));
    EXPECT_FALSE(Exists("src"));
    EXPECT_EQ(Get("moved"), "new");
    // The source was moved away two steps earlier, so this fails for want of a source and not
    // because of the target.
    EXPECT_FALSE(RenameFile(A("src"), A("again")));
}

// A missing file is an ordinary false, but a folder raises an exception, so callers have to be
// ready for both.
TEST_F(KastreamFiles, RemoveFile)
{
    EXPECT_FALSE(RemoveFile(A("missing")));
    Put("f");
    EXPECT_TRUE(RemoveFile(A("f")));
    EXPECT_FALSE(Exists("f"));
    Mkdir("folder");
    try {
        RemoveFile(A("folder"));
        FAIL() << "a folder cannot be removed as a file";
    } catch (const EKaException& e) {
        EXPECT_EQ(std::string(e.Message.c_str()), "Uvedená cesta je složka, ne soubor.");
        EXPECT_NE(std::string(e.File()).find("Kastream.cpp"), std::string::npos);
    }
}

TEST_F(KastreamFiles, MakeDirCreatesOnePrivateLevel)
{
    MakeDir(A("one"));
    EXPECT_TRUE(DirExist(A("one")));
    struct stat st;
    ASSERT_EQ(::stat(N("one").c_str(), &st), 0);
    // 0700 has no group or other bits, so a usual umask such as 022 does not change the result.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    MakeDir(A("two/three"));  // the parent is missing: nothing, no error
    EXPECT_FALSE(DirExist(A("two")));
    MakeDir(A("one"));  // existing: no error
    MakeDir(static_cast<const char*>(nullptr));
}

// Records the callbacks of a walk.
struct WalkLog {
    std::vector<std::string> events;
    void File(const TKaString& p) { events.push_back("file " + Raw(p)); }
    void Folder(const TKaString& p) { events.push_back("dir " + Raw(p)); }
};

// A plain function has no object to write into, so the target list is reached through this
// pointer. It must be set before Run and is cleared afterwards, because the list it points to is
// local to the test.
std::vector<std::string>* g_functionLog = nullptr;
void LogFile(const TKaString& p) { g_functionLog->push_back("ffile " + Raw(p)); }
void LogFolder(const TKaString& p) { g_functionLog->push_back("fdir " + Raw(p)); }

TEST_F(KastreamFiles, WalkVisitsSubfoldersFirstInNameOrder)
{
    Mkdir("b");
    Put("b/inner.pos");
    Put("a.pos");
    Put("c.pos");
    WalkLog log;
    DirIterator walk(TKaString(dir_.c_str()), "*.*", true, TKaPathMethod(&log, &WalkLog::File),
                     TKaPathMethod(&log, &WalkLog::Folder));
    walk.Run();
    const std::string d = dir_;
    // Entries come in name order, and a folder is reported after its own content: b/inner.pos
    // stands before b, and both stand between a.pos and c.pos. The pattern "*.*" also matches "b",
    // which has no dot.
    EXPECT_EQ(log.events, (std::vector<std::string>{"file " + d + "/a.pos", "file " + d + "/b/inner.pos",
                                                    "dir " + d + "/b", "file " + d + "/c.pos"}));

    // Without recursion, through plain functions, the folder given with a
    // trailing separator.
    std::vector<std::string> flog;
    g_functionLog = &flog;
    DirIterator flat(TKaString((dir_ + "/").c_str()), "*.*", false, &LogFile, &LogFolder, 0x3F);
    flat.Run();
    // The folder b is still reported without recursion, only its content is left out, and the
    // closing slash of the start folder is not doubled.
    EXPECT_EQ(flog, (std::vector<std::string>{"ffile " + d + "/a.pos", "fdir " + d + "/b", "ffile " + d + "/c.pos"}));
    g_functionLog = nullptr;
}

TEST_F(KastreamFiles, WalkHonoursTheAttributeMask)
{
    Put("plain.dat");
    Put(".hidden.dat");
    Put("locked.dat");
    ASSERT_EQ(::chmod(N("locked.dat").c_str(), 0444), 0);
    // Runs one walk under the given mask and returns bare names, cutting the "file " label and the
    // folder away together at the last slash.
    auto walk = [&](std::uint32_t mask) {
        WalkLog log;
        DirIterator it(TKaString(dir_.c_str()), "*.dat", false, TKaPathMethod(&log, &WalkLog::File), TKaPathMethod(),
                       mask);
        it.Run();
        std::vector<std::string> names;
        for (auto& e : log.events) names.push_back(e.substr(e.rfind('/') + 1));
        return names;
    };
    EXPECT_EQ(walk(0x3F), (std::vector<std::string>{".hidden.dat", "locked.dat", "plain.dat"}));
    // A narrow mask picks only files that carry a matching attribute: the dot file for 0x02, the
    // one without write permission for 0x01. The plain file shows up only under 0x3F.
    EXPECT_EQ(walk(0x02), std::vector<std::string>{".hidden.dat"});
    EXPECT_EQ(walk(0x01), std::vector<std::string>{"locked.dat"});
    // Files match the pattern but none passes the mask. That gives an empty walk without an error,
    // unlike a pattern that matches nothing at all.
    EXPECT_EQ(walk(0x10), std::vector<std::string>{});
}

TEST_F(KastreamFiles, WalkErrorsThrowTheSystemMessage)
{
    Put("a.txt");
    WalkLog log;
    // The object is built outside the try block: building it does not touch the folder in a way
    // that fails, and the error comes from Run.
    DirIterator none(TKaString(dir_.c_str()), "*.pos", false, TKaPathMethod(&log, &WalkLog::File), TKaPathMethod());
    try {
        none.Run();
        FAIL() << "a pattern that matches nothing is an error";
    } catch (const EKaException& e) {
        EXPECT_EQ(std::string(e.Message.c_str()), "Systém nemůže nalézt uvedený soubor.");
    }
    DirIterator missing(A("missing"), "*.*", false, TKaPathMethod(&log, &WalkLog::File), TKaPathMethod());
    try {
        missing.Run();
        FAIL() << "a missing folder is an error";
    } catch (const EKaException& e) {
        EXPECT_EQ(std::string(e.Message.c_str()), "Systém nemůže nalézt uvedenou cestu.");
    }
    EXPECT_TRUE(log.events.empty());
}

TEST_F(KastreamFiles, RemoveFullDirEmptiesTheTreeAndKeepsItsFolders)
{
    Mkdir("tree");
    Mkdir("tree/sub");
    Mkdir("tree/sub/deeper");
    Put("tree/a.tmp");
    Put("tree/.hidden");
    Put("tree/sub/b.tmp");
    Put("tree/sub/deeper/c.tmp");
    // A link out of the tree is removed itself; what it points to stays.
    Mkdir("outside");
    Put("outside/precious.pos", "keep");
    // The link points at a folder, so a walk that followed it would delete precious.pos outside
    // the tree.
    ASSERT_EQ(::symlink(N("outside").c_str(), N("tree/sub/link").c_str()), 0);

    RemoveFullDir(A("tree"));
    EXPECT_TRUE(DirExist(A("tree/sub/deeper")));
    std::vector<std::string> left;
    for (auto& e : std::filesystem::recursive_directory_iterator(N("tree")))
        if (!e.is_directory()) left.push_back(e.path().string());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(left.empty()) << left.front();
    // Needs its own check, because is_directory follows links: a leftover link to a folder would
    // have been skipped by the loop above.
    EXPECT_FALSE(Exists("tree/sub/link"));
    EXPECT_EQ(Get("outside/precious.pos"), "keep");

    RemoveFullDir(A("missing"));  // nothing happens
    RemoveFullDir("");
}

// ---------------------------------------------------------------------------
// Stream primitives

TEST(StreamPrimitives, NumbersAreLittleEndianInTheirWidth)
{
    TMemoryStream m;
    Write(&m, true);
    Write(&m, 'A');
    Write(&m, static_cast<signed char>(-2));
    Write(&m, static_cast<unsigned char>(0xFE));
    Write(&m, static_cast<short>(-2));
    Write(&m, static_cast<unsigned short>(0x1234));
    Write(&m, -2);
    Write(&m, 0x12345678u);
    Write(&m, static_cast<long long>(-2));
    Write(&m, 0x0102030405060708ull);
    Write(&m, static_cast<std::uint64_t>(1));
    Write(&m, 1.0);
    // The first piece is 16 bytes: four of one byte, two of two and two of four. Literals are
    // split after \x escapes because a following A would be read as another hex digit. The pieces
    // with zeros carry explicit lengths. The final F0 3F is the top of 1.0, stored as
    // 0x3FF0000000000000 with its low byte first.
    const std::string expected = std::string("\x01" "A" "\xFE" "\xFE" "\xFE\xFF" "\x34\x12" "\xFE\xFF\xFF\xFF"
                                             "\x78\x56\x34\x12",
                                             16) +
                                 std::string("\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8) +
                                 std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8) +
                                 std::string("\x01\0\0\0\0\0\0\0", 8) + std::string("\0\0\0\0\0\0\xF0\x3F", 8);
    EXPECT_EQ(StreamBytes(m), expected);

    m.SetPosition(0);
    bool b;
    char c;
    signed char sc;
    unsigned char uc;
    short s;
    unsigned short us;
    int i;
    unsigned int ui;
    long long ll;
    unsigned long long ull;
    std::uint64_t u64;
    double d;
    // The stream holds no type marks, so the reads have to repeat the order and widths of the
    // writes exactly. uint64_t is tested beside unsigned long long because on 64-bit Linux they
    // are distinct types and need separate overload resolution.
    Read(&m, b);
    Read(&m, c);
    Read(&m, sc);
    Read(&m, uc);
    Read(&m, s);
    Read(&m, us);
    Read(&m, i);
    Read(&m, ui);
    Read(&m, ll);
    Read(&m, ull);
    Read(&m, u64);
    Read(&m, d);
    EXPECT_TRUE(b);
    EXPECT_EQ(c, 'A');
    EXPECT_EQ(sc, -2);
    EXPECT_EQ(uc, 0xFE);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(us, 0x1234);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(ui, 0x12345678u);
    EXPECT_EQ(ll, -2);
    EXPECT_EQ(ull, 0x0102030405060708ull);
    EXPECT_EQ(u64, 1u);
    EXPECT_EQ(d, 1.0);
    // Nothing may be left over, which catches a read that takes too few bytes even if its value
    // happens to be right.
    EXPECT_EQ(m.Position(), m.Size());
}

// Each stream is shorter than the type asked for, for example three bytes for a four-byte int or
// seven for a double, and the read must throw instead of returning a partly filled value.
TEST(StreamPrimitives, ShortStreamsRaiseTheReadError)
{
    TMemoryStream m;
    StreamOf(m, "\x01\x02\x03");
    int i = 7;
    EXPECT_THROW(Read(&m, i), EReadError);
    StreamOf(m, "\x01");
    short s;
    EXPECT_THROW(Read(&m, s), EReadError);
    StreamOf(m, "1234567");
    double d;
    EXPECT_THROW(Read(&m, d), EReadError);
    StreamOf(m, "");
    bool b;
    EXPECT_THROW(Read(&m, b), EReadError);
}

TEST(StreamPrimitives, RawBuffers)
{
    TMemoryStream m;
    WriteBuffer(&m, "abcdef", 6);
    EXPECT_EQ(StreamBytes(m), "abcdef");
    m.SetPosition(0);
    // A null target works as a skip: "ab" is passed over and the next four bytes are "cdef". Raw
    // buffers carry no length prefix.
    ReadBuffer(&m, nullptr, 2);  // consumed and dropped
    char buf[4];
    ReadBuffer(&m, buf, 4);
    EXPECT_EQ(std::string(buf, 4), "cdef");
    m.SetPosition(5);
    EXPECT_THROW(ReadBuffer(&m, buf, 2), EReadError);
    m.SetPosition(5);
    // Skipping is held to the same limit as reading: at position 5 of 6 one byte is left, so
    // dropping two fails as well.
    EXPECT_THROW(ReadBuffer(&m, nullptr, 2), EReadError);
}

// The form is a four-byte length followed by the characters, without a NUL. The last argument is
// an upper limit for text, so 0xFFFFFFFF takes all of "abc" and 2 cuts "abcdef" to "ab". For
// unsigned char data it is the exact count, and the leading zero byte is written like the others.
TEST(StreamPrimitives, CStringsWithLength)
{
    TMemoryStream m;
    Write(&m, "abc", 0xFFFFFFFFu);
    EXPECT_EQ(StreamBytes(m), std::string("\x03\0\0\0abc", 7));
    StreamOf(m, "");
    Write(&m, static_cast<const char*>(nullptr));
    EXPECT_EQ(StreamBytes(m), std::string("\0\0\0\0", 4));
    StreamOf(m, "");
    Write(&m, "abcdef", 2);
    EXPECT_EQ(StreamBytes(m), std::string("\x02\0\0\0ab", 6));
    StreamOf(m, "");
    const unsigned char data[] = {0, 1, 2};
    Write(&m, data, 3);
    EXPECT_EQ(StreamBytes(m), std::string("\x03\0\0\0\0\x01\x02", 7));
}

TEST(StreamPrimitives, ReadIntoACallersBuffer)
{
    TMemoryStream m;
    char buf[4];
    StreamOf(m, std::string("\x03\0\0\0abc", 7));
    Read(&m, buf, 4);
    EXPECT_STREQ(buf, "abc");
    StreamOf(m, std::string("\x04\0\0\0abcd", 8));
    try {
        Read(&m, buf, 4);
        FAIL() << "four characters and the NUL do not fit four bytes";
    } catch (const EKaException& e) {
        EXPECT_EQ(std::string(e.Message.c_str()), "Špatná délka načítaných dat");
    }
    // A damaged length of 0xFFFFFFFF must not wrap around to fit.
    StreamOf(m, std::string("\xFF\xFF\xFF\xFF" "abcd", 8));
    // Adding one for the NUL in 32 bits would turn 0xFFFFFFFF into 0, which looks smaller than the
    // buffer's 4.
    EXPECT_THROW(Read(&m, buf, 4), EKaException);
    StreamOf(m, std::string("\x03\0\0\0ab", 6));
    // The length of 3 fits the buffer, so this is the other failure: the stream ends after two
    // characters.
    EXPECT_THROW(Read(&m, buf, 4), EReadError);
}

TEST(StreamPrimitives, ReadIntoANewArray)
{
    TMemoryStream m;
    // A deliberately unusable address. It shows that a zero length sets the pointer to null and
    // that Read does not try to free what the pointer held before, so an owner has to release its
    // old array first.
    char* text = reinterpret_cast<char*>(1);
    StreamOf(m, std::string("\0\0\0\0", 4));
    Read(&m, text);
    EXPECT_EQ(text, nullptr);
    StreamOf(m, std::string("\x02\0\0\0hi", 6));
    Read(&m, text);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "hi");
    delete[] text;
    // A length past the stream's end is refused before anything is allocated.
    text = nullptr;
    StreamOf(m, std::string("\xFF\xFF\xFF\x7F" "abc", 7));
    EXPECT_THROW(Read(&m, text), EReadError);
    EXPECT_EQ(text, nullptr);
}

// The short form has a one-byte length, so at most 255 characters fit: 300 are cut to 255 and take
// 256 bytes with the prefix. A null text is written as the single byte 0.
TEST(StreamPrimitives, ShortStrings)
{
    TMemoryStream m;
    const std::string long300(300, 'x');
    WriteShort(&m, long300.c_str(), 255);
    EXPECT_EQ(m.Size(), 256);
    EXPECT_EQ(static_cast<const unsigned char*>(m.Memory())[0], 255);
    StreamOf(m, "");
    WriteShort(&m, static_cast<const char*>(nullptr));
    EXPECT_EQ(StreamBytes(m), std::string("\0", 1));
    StreamOf(m, "");
    WriteShort(&m, "abc");
    EXPECT_EQ(StreamBytes(m), "\x03" "abc");

    char buf[4];
    m.SetPosition(0);
    ReadShort(&m, buf, 4);
    EXPECT_STREQ(buf, "abc");
    // The buffer is filled with other text first, so the checks on buf[0] prove that a failed read
    // leaves an empty string and not old or half-read characters. This holds for a bad length and
    // for a stream that ends early.
    std::memcpy(buf, "zzz", 4);
    StreamOf(m, "\x04" "abcd");
    try {
        ReadShort(&m, buf, 4);
        FAIL();
    } catch (const EKaException& e) {
        EXPECT_EQ(std::string(e.Message.c_str()), "Špatná délka načítaných dat");
    }
    EXPECT_EQ(buf[0], '\0');
    std::memcpy(buf, "zzz", 4);
    StreamOf(m, "\x03" "ab");
    EXPECT_THROW(ReadShort(&m, buf, 4), EReadError);
    EXPECT_EQ(buf[0], '\0');
}

// A first byte of 0 means that a two-byte number follows and there is no text. Otherwise a short
// string follows and id becomes 0xFFFF. The first byte is the room for the text with its NUL: 4
// holds "abc", while 2 cannot hold the five characters announced next.
TEST(StreamPrimitives, Atoms)
{
    TMemoryStream m;
    char* text = nullptr;
    std::uint16_t id = 0;
    StreamOf(m, "\x04\x03" "abc");
    ReadAtom(&m, text, id);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(id, 0xFFFF);
    delete[] text;
    text = nullptr;
    StreamOf(m, std::string("\0\x34\x12", 3));
    ReadAtom(&m, text, id);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(id, 0x1234);
    StreamOf(m, "\x02\x05" "abcde");
    EXPECT_THROW(ReadAtom(&m, text, id), EKaException);
    // The array was already handed out when the error came, so even after the exception the caller
    // has to free it.
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
    delete[] text;
}

TEST(StreamPrimitives, LibraryObjectsUseTheirOwnForms)
{
    TMemoryStream m;
    TKaString s("Žluť");
    Write(&m, s);
    EXPECT_EQ(StreamBytes(m), std::string("\x04\0\0\0", 4) + "Žluť");
    m.SetPosition(0);
    TKaString back;
    Read(&m, back);
    EXPECT_EQ(Raw(back), "Žluť");
    StreamOf(m, std::string("\x03\0abc", 5));
    // The old form has a two-byte length instead of four.
    ReadOld(&m, back);
    EXPECT_EQ(Raw(back), "abc");

    // A formula is not written as a plain string: its data-block count follows.
    StreamOf(m, "");
    TKaExpression e("1+2");
    Write(&m, e);
    // Four bytes of length, three of text and four for a block count of 0 make 11. If the formula
    // were written by the plain string overload, the count would be missing and reading it back
    // would run past the end.
    EXPECT_EQ(StreamBytes(m), std::string("\x03\0\0\0" "1+2" "\0\0\0\0", 11));
    m.SetPosition(0);
    TKaExpression eBack;
    Read(&m, eBack);
    EXPECT_EQ(Raw(eBack), "1+2");

    StreamOf(m, "");
    TKaFile f;
    f.ChangeName("a.txt");
    f.GetFile()->WriteBuffer("abc", 3);
    Write(&m, f);
    // The name and the content each follow their own four-byte length: 4 + 5 + 4 + 3 = 16.
    EXPECT_EQ(StreamBytes(m), std::string("\x05\0\0\0" "a.txt" "\x03\0\0\0" "abc", 16));
    m.SetPosition(0);
    TKaFile fBack;
    Read(&m, fBack);
    EXPECT_EQ(std::string(fBack.GetFileName().c_str()), "a.txt");
    EXPECT_EQ(fBack.GetSize(), 3u);
}

}  // namespace
