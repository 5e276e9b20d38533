#include "support/FileSizeLimit.h"
#include "platform/win/FileSystem.h"

#include "platform/win/Paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string FromU8(const char8_t* s)
{
  return std::string(reinterpret_cast<const char*>(s));
}

// A fresh folder under the temporary folder, removed afterwards.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    std::string base = platform::TempDir() + "fs-XXXXXX";
    ASSERT_NE(::mkdtemp(base.data()), nullptr);
    dir_ = base;
  }
  void TearDown() override
  {
    std::error_code ec;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  std::string P(const std::string& rel) const { return dir_ + "/" + rel; }
  void Put(const std::string& rel, const std::string& text)
  {
    std::ofstream f(P(rel), std::ios::binary);
    f << text;
  }
  std::string Get(const std::string& rel) const
  {
    std::ifstream f(P(rel), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  mode_t Mode(const std::string& rel) const
  {
    struct stat st;
    EXPECT_EQ(::stat(P(rel).c_str(), &st), 0);
    return st.st_mode & 07777;
  }
  // Names in the folder, to see that no temporary file was left behind.
  std::vector<std::string> Names() const
  {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir_;
};

struct MatchCase {
  const char* pattern;
  const char* name;
  bool match;
};

class Wildcards : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Wildcards, MatchesLikeTheSystemSearch)
{
  const MatchCase& c = GetParam();
  EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Wildcards,
    ::testing::Values(MatchCase{"*.*", "file", true}, MatchCase{"*.*", "a.b.c", true},
                      MatchCase{"*.*", ".", true}, MatchCase{"*", "", true},
                      MatchCase{"*.pos", "Dum.POS", true}, MatchCase{"*.pos", "Dum.pos.bak", false},
                      MatchCase{"*.pos", "pos", false}, MatchCase{"urs*.dat", "URS2010.DAT", true},
                      MatchCase{"urs*.dat", "xurs1.dat", false}, MatchCase{"a?c", "abc", true},
                      MatchCase{"a?c", "ac", false}, MatchCase{"*a*b*", "xxaxxbxx", true},
                      MatchCase{"*a*b", "ab_a", false}, MatchCase{"část*", "ČÁST1.txt", true},
                      MatchCase{"Žluť.txt", "žluť.TXT", true}));

TEST(FoldCp1250, CzechLettersFoldToUpperCase)
{
  EXPECT_TRUE(platform::EqualNoCase("příliš žluťoučký kůň", "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ"));
  EXPECT_TRUE(platform::EqualNoCase("ľšťźąłş", "ĽŠŤŹĄŁŞ"));
  EXPECT_FALSE(platform::EqualNoCase("a", "á"));
  EXPECT_FALSE(platform::EqualNoCase("ab", "a"));
  // ÷ and × are not a letter pair.
  EXPECT_FALSE(platform::EqualNoCase("÷", "×"));
}

TEST(SystemErrorText, CzechMessages)
{
  EXPECT_EQ(platform::SystemErrorText(ENOENT), "Systém nemůže nalézt uvedený soubor.");
  EXPECT_EQ(platform::SystemErrorText(ENOTDIR), "Systém nemůže nalézt uvedenou cestu.");
  EXPECT_EQ(platform::SystemErrorText(EACCES), "Přístup byl odepřen.");
  // Others still name the number.
  EXPECT_NE(platform::SystemErrorText(ECHILD).find(std::to_string(ECHILD)), std::string::npos);
}

TEST_F(FileSystemTest, NativePathConvertsCodePageAndSeparators)
{
  Put(FromU8(u8"Příliš.txt"), "x");
  const std::string ansiDir = platform::AnsiPath(dir_);
  const std::string native = platform::NativePath(ansiDir + "\\Příliš.txt");
  EXPECT_EQ(native, P(FromU8(u8"Příliš.txt")));
  EXPECT_EQ(platform::AnsiPath(FromU8(u8"Příliš")), "Příliš");
}

TEST_F(FileSystemTest, NativePathFindsEntriesRegardlessOfCase)
{
  ASSERT_EQ(::mkdir(P("Graphics").c_str(), 0700), 0);
  Put("Graphics/Logo.png", "png");
  EXPECT_EQ(platform::NativePath(dir_ + "/GRAPHICS/logo.PNG"), P("Graphics/Logo.png"));
  // A missing tail keeps its own spelling after the found part.
  EXPECT_EQ(platform::NativePath(dir_ + "\\graphics\\New\\x.png"), P("Graphics/New/x.png"));
  // An exact match wins over a case-insensitive one.
  ASSERT_EQ(::mkdir(P("GRAPHICS").c_str(), 0700), 0);
  EXPECT_EQ(platform::NativePath(dir_ + "/GRAPHICS"), P("GRAPHICS"));
}

TEST_F(FileSystemTest, ListFolderReportsMatchingEntriesSorted)
{
  Put("b.pos", "");
  Put("a.POS", "");
  Put(".hidden.pos", "");
  Put("c.txt", "");
  ASSERT_EQ(::mkdir(P("sub.pos").c_str(), 0700), 0);
  ASSERT_EQ(::chmod(P("b.pos").c_str(), 0444), 0);
  std::vector<platform::FolderEntry> entries;
  ASSERT_EQ(platform::ListFolder(dir_, "*.pos", entries), 0);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, ".hidden.pos");
  EXPECT_TRUE(entries[0].hidden);
  EXPECT_EQ(entries[1].name, "a.POS");
  EXPECT_EQ(entries[2].name, "b.pos");
  EXPECT_TRUE(entries[2].readOnly);
  EXPECT_FALSE(entries[1].readOnly);
  EXPECT_EQ(entries[3].name, "sub.pos");
  EXPECT_TRUE(entries[3].isFolder);
}

TEST_F(FileSystemTest, ListFolderErrors)
{
  std::vector<platform::FolderEntry> entries;
  // An empty folder matches "." with "*.*": no error, no entries.
  EXPECT_EQ(platform::ListFolder(dir_, "*.*", entries), 0);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(platform::ListFolder(dir_, "*.pos", entries), ENOENT);
  EXPECT_EQ(platform::ListFolder(P("missing"), "*.*", entries), ENOTDIR);
}

TEST_F(FileSystemTest, LinksToFoldersAreListedAsFiles)
{
  ASSERT_EQ(::mkdir(P("real").c_str(), 0700), 0);
  ASSERT_EQ(::symlink(P("real").c_str(), P("link").c_str()), 0);
  std::vector<platform::FolderEntry> entries;
  ASSERT_EQ(platform::ListFolder(dir_, "*", entries), 0);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "link");
  EXPECT_FALSE(entries[0].isFolder);
  EXPECT_TRUE(entries[1].isFolder);
}

TEST_F(FileSystemTest, CopyKeepsContentsAndPermissions)
{
  Put("src", "contents");
  ASSERT_EQ(::chmod(P("src").c_str(), 0640), 0);
  EXPECT_EQ(platform::CopyFileTo(P("src"), P("dst"), false), 0);
  EXPECT_EQ(Get("dst"), "contents");
  EXPECT_EQ(Mode("dst"), 0640u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"dst", "src"}));
}

TEST_F(FileSystemTest, CopyReplacesOnlyWithOverwrite)
{
  Put("src", "new");
  Put("dst", "old");
  EXPECT_EQ(platform::CopyFileTo(P("src"), P("dst"), false), EEXIST);
  EXPECT_EQ(Get("dst"), "old");
  EXPECT_EQ(platform::CopyFileTo(P("src"), P("dst"), true), 0);
  EXPECT_EQ(Get("dst"), "new");
  EXPECT_EQ(Names(), (std::vector<std::string>{"dst", "src"}));
  EXPECT_EQ(platform::CopyFileTo(P("missing"), P("x"), true), ENOENT);
  EXPECT_EQ(platform::CopyFileTo(dir_, P("x"), true), EISDIR);
}

TEST_F(FileSystemTest, MoveDoesNotReplace)
{
  Put("a", "A");
  Put("b", "B");
  EXPECT_EQ(platform::MovePath(P("a"), P("b")), EEXIST);
  EXPECT_EQ(Get("b"), "B");
  EXPECT_EQ(platform::MovePath(P("a"), P("c")), 0);
  EXPECT_EQ(Get("c"), "A");
  EXPECT_FALSE(platform::PathExists(P("a")));
  EXPECT_EQ(platform::MovePath(P("a"), P("d")), ENOENT);
}

TEST_F(FileSystemTest, DeleteRemovesFilesAndLinksButNotFolders)
{
  Put("target", "keep");
  ASSERT_EQ(::symlink(P("target").c_str(), P("link").c_str()), 0);
  EXPECT_EQ(platform::DeleteFileAt(P("link")), 0);
  EXPECT_EQ(Get("target"), "keep");
  EXPECT_EQ(platform::DeleteFileAt(P("target")), 0);
  EXPECT_EQ(platform::DeleteFileAt(P("target")), ENOENT);
  ASSERT_EQ(::mkdir(P("dir").c_str(), 0700), 0);
  EXPECT_EQ(platform::DeleteFileAt(P("dir")), EISDIR);
}

TEST_F(FileSystemTest, MakeFoldersCreatesPrivateParents)
{
  EXPECT_EQ(platform::MakeFolders(P("a/b/c"), 0700), 0);
  EXPECT_TRUE(platform::IsFolder(P("a/b/c")));
  EXPECT_EQ(Mode("a"), 0700u);
  EXPECT_EQ(Mode("a/b/c"), 0700u);
  EXPECT_EQ(platform::MakeFolders(P("a/b/c"), 0700), 0);
  EXPECT_EQ(platform::MakeFolder(P("x/y")), ENOENT);
  Put("file", "");
  EXPECT_NE(platform::MakeFolders(P("file/sub"), 0700), 0);
}

TEST_F(FileSystemTest, AtomicWriteReplacesWholeAndKeepsMode)
{
  EXPECT_EQ(platform::WriteFileAtomic(P("f"), "one", 3, 0600, false), 0);
  EXPECT_EQ(Mode("f"), 0600u);
  ASSERT_EQ(::chmod(P("f").c_str(), 0640), 0);
  EXPECT_EQ(platform::WriteFileAtomic(P("f"), "second", 6), 0);
  EXPECT_EQ(Get("f"), "second");
  EXPECT_EQ(Mode("f"), 0640u);
  EXPECT_EQ(Names(), std::vector<std::string>{"f"});
  EXPECT_EQ(platform::WriteFileAtomic(P("missing/f"), "x", 1), ENOENT);
}

// A writer that fills a file by its name: the file is replaced only once the
// writer succeeded, whole, keeping its permission bits; a writer that fails
// or throws leaves the file as it was and nothing beside it.
TEST_F(FileSystemTest, WriteThroughReplacesOnlyWhatTheWriterFinished)
{
  Put("f", "earlier");
  ASSERT_EQ(::chmod(P("f").c_str(), 0640), 0);
  const auto fill = [](const std::string& bytes, bool answer) {
    return [bytes, answer](const std::string& temporary) {
      std::ofstream(temporary, std::ios::binary | std::ios::trunc) << bytes;
      return answer;
    };
  };
  // Failed midway: half of it written, then false.
  EXPECT_EQ(platform::WriteFileThrough(P("f"), fill("half", false)), EIO);
  EXPECT_EQ(Get("f"), "earlier");
  EXPECT_EQ(Names(), std::vector<std::string>{"f"});
  // Thrown midway.
  EXPECT_THROW(platform::WriteFileThrough(P("f"),
                                          [](const std::string& temporary) -> bool {
                                            std::ofstream(temporary, std::ios::binary) << "part";
                                            throw std::runtime_error("writer failed");
                                          }),
               std::runtime_error);
  EXPECT_EQ(Get("f"), "earlier");
  EXPECT_EQ(Names(), std::vector<std::string>{"f"});
  // Finished: the new bytes, the file's mode.
  std::string given;
  EXPECT_EQ(platform::WriteFileThrough(P("f"),
                                       [&](const std::string& temporary) {
                                         given = temporary;
                                         std::ofstream(temporary, std::ios::binary | std::ios::trunc) << "whole";
                                         return true;
                                       }),
            0);
  EXPECT_EQ(Get("f"), "whole");
  EXPECT_EQ(Mode("f"), 0640u);
  EXPECT_EQ(given.rfind(P("f") + ".tmp", 0), 0u) << given;
  EXPECT_EQ(Names(), std::vector<std::string>{"f"});
  // A new file; a folder that does not exist.
  EXPECT_EQ(platform::WriteFileThrough(P("g"), fill("neu", true)), 0);
  EXPECT_EQ(Get("g"), "neu");
  EXPECT_EQ(platform::WriteFileThrough(P("missing/f"), fill("x", true)), ENOENT);
}

// A writer that writes the name it is given through a file of its own,
// beside it and renamed in (the PDF writer does so): the output has the mode
// a new file gets the first time and keeps it when written again, and keeps
// bits the user gave it; the bytes are the writer's.
TEST_F(FileSystemTest, WriteThroughAWriterThatReplacesItsFileKeepsTheMode)
{
  const mode_t saved = ::umask(022);
  const auto replacing = [](const std::string& bytes) {
    return [bytes](const std::string& temporary) {
      return platform::WriteFileAtomic(temporary, bytes.data(), bytes.size()) == 0;
    };
  };
  EXPECT_EQ(platform::WriteFileThrough(P("out.pdf"), replacing("first")), 0);
  EXPECT_EQ(Get("out.pdf"), "first");
  EXPECT_EQ(Mode("out.pdf"), 0644u);
  EXPECT_EQ(platform::WriteFileThrough(P("out.pdf"), replacing("second")), 0);
  EXPECT_EQ(Get("out.pdf"), "second");
  EXPECT_EQ(Mode("out.pdf"), 0644u);
  ASSERT_EQ(::chmod(P("out.pdf").c_str(), 0604), 0);
  EXPECT_EQ(platform::WriteFileThrough(P("out.pdf"), replacing("third")), 0);
  EXPECT_EQ(Get("out.pdf"), "third");
  EXPECT_EQ(Mode("out.pdf"), 0604u);
  EXPECT_EQ(Names(), std::vector<std::string>{"out.pdf"});
  ::umask(saved);
}

TEST_F(FileSystemTest, ReadWholeFileIsBounded)
{
  Put("f", "0123456789");
  std::vector<unsigned char> data;
  EXPECT_EQ(platform::ReadWholeFile(P("f"), data, 10), 0);
  EXPECT_EQ(data.size(), 10u);
  EXPECT_EQ(platform::ReadWholeFile(P("f"), data, 9), EFBIG);
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(platform::ReadWholeFile(P("none"), data, 9), ENOENT);
  EXPECT_EQ(platform::ReadWholeFile(dir_, data, 9), EISDIR);
}

TEST_F(FileSystemTest, FileHoldsOnlyExactlyTheBytes)
{
  Put("f", "0123456789");
  Put("empty", "");
  const struct {
    const char* file;
    const char* bytes;
    size_t size;
    bool holds;
  } cases[] = {
      {"f", "0123456789", 10, true},
      {"f", "012345678", 9, false},     // the file is longer
      {"f", "0123456789A", 11, false},  // the file is shorter
      {"f", "0123456780", 10, false},   // one byte differs
      {"empty", "", 0, true},
      {"f", "", 0, false},
      {"none", "", 0, false},  // a missing file holds nothing
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::FileHolds(P(c.file), c.bytes, c.size), c.holds) << c.file << " / " << c.bytes;
}

TEST_F(FileSystemTest, ExamineDescribesEntries)
{
  Put("f", "abc");
  ASSERT_EQ(::symlink(P("f").c_str(), P("l").c_str()), 0);
  platform::FileInfo i = platform::Examine(P("l"));
  EXPECT_TRUE(i.exists);
  EXPECT_TRUE(i.isLink);
  EXPECT_EQ(i.size, 3u);
  EXPECT_FALSE(platform::Examine(P("none")).exists);
  EXPECT_TRUE(platform::IsFolder(dir_));
  EXPECT_FALSE(platform::IsFolder(P("f")));
}

// The recovery copies an earlier version kept in a folder without the user's
// id come over to the new folder: only the user's own regular files out of
// the user's own real folder, never over a file there.
TEST_F(FileSystemTest, FilesOfAnEarlierPrivateFolderAreAdoptedOnlyWhenTheyAreOurs)
{
  ASSERT_EQ(::mkdir(P("new").c_str(), 0700), 0);
  // Our folder: two copies, one of whose names the new folder has already.
  ASSERT_EQ(::mkdir(P("old").c_str(), 0700), 0);
  Put("old/dum.pos", "dům");
  Put("old/byt.pos", "byt starý");
  Put("new/byt.pos", "byt nový");
  EXPECT_EQ(platform::AdoptPrivateFolderFiles(P("old"), P("new")), 1);
  EXPECT_EQ(Get("new/dum.pos"), "dům");
  EXPECT_EQ(Get("new/byt.pos"), "byt nový");
  EXPECT_EQ(Get("old/byt.pos"), "byt starý") << "left where it was, with its folder";
  // Emptied, the earlier folder goes.
  ::unlink(P("old/byt.pos").c_str());
  Put("old/chata.pos", "chata");
  EXPECT_EQ(platform::AdoptPrivateFolderFiles(P("old"), P("new")), 1);
  EXPECT_FALSE(std::filesystem::exists(P("old")));

  // A link standing for the folder is never followed.
  ASSERT_EQ(::mkdir(P("elsewhere").c_str(), 0700), 0);
  Put("elsewhere/cizi.pos", "cizí");
  ASSERT_EQ(::symlink(P("elsewhere").c_str(), P("link").c_str()), 0);
  EXPECT_EQ(platform::AdoptPrivateFolderFiles(P("link"), P("new")), 0);
  EXPECT_EQ(Get("elsewhere/cizi.pos"), "cizí");
  // Nothing there: nothing to do.
  EXPECT_EQ(platform::AdoptPrivateFolderFiles(P("none"), P("new")), 0);
  // Another user's folder, and another user's file in ours (as root, which
  // may hand them over; elsewhere the check cannot be staged).
  if (::geteuid() == 0) {
    ASSERT_EQ(::mkdir(P("theirs").c_str(), 0777), 0);
    Put("theirs/podstrceny.pos", "x");
    ASSERT_EQ(::chown(P("theirs").c_str(), 4242, 4242), 0);
    EXPECT_EQ(platform::AdoptPrivateFolderFiles(P("theirs"), P("new")), 0);
    ASSERT_EQ(::mkdir(P("ours").c_str(), 0777), 0);
    Put("ours/podstrceny.pos", "x");
    ASSERT_EQ(::chown(P("ours/podstrceny.pos").c_str(), 4242, 4242), 0);
    EXPECT_EQ(platform::AdoptPrivateFolderFiles(P("ours"), P("new")), 0);
    EXPECT_FALSE(std::filesystem::exists(P("new/podstrceny.pos")));
  }
}

TEST(DiskSpace, DriveCIsTheRootFileSystem)
{
  EXPECT_EQ(platform::DriveRoot('C'), "/");
  EXPECT_EQ(platform::DriveRoot('c'), "/");
  EXPECT_EQ(platform::DriveRoot('D'), "");
  uint64_t total = 0, free = 0;
  EXPECT_EQ(platform::DiskSpace("/", total, free), 0);
  EXPECT_GT(total, 0u);
  EXPECT_LE(free, total);
  EXPECT_NE(platform::DiskSpace("/no/such/folder", total, free), 0);
  EXPECT_EQ(total, 0u);
}

}  // namespace

namespace {

// The number of a process that has ended.
pid_t EndedProcess()
{
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

std::string TempName(const std::string& base, long pid, int n)
{
  return base + ".tmp" + std::to_string(pid) + "." + std::to_string(n);
}

}  // namespace

TEST_F(FileSystemTest, ASaveKilledHalfwayLeavesACopyTheNextSaveRemoves)
{
  Put("odhad.pos", "the saved estimate");
  const std::string big(48 << 20, 'x');
  bool killedDuringSave = false;
  for (int attempt = 0; attempt < 20 && !killedDuringSave; ++attempt) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) platform::WriteFileAtomic(P("odhad.pos"), big.data(), big.size());
    }
    // Kill the saving child as soon as its copy shows.
    for (int i = 0; i < 20000 && !killedDuringSave; ++i) {
      for (const std::string& n : Names())
        if (n.rfind("odhad.pos.tmp" + std::to_string(child) + ".", 0) == 0) {
          ::kill(child, SIGKILL);
          killedDuringSave = true;
          break;
        }
      if (!killedDuringSave) ::usleep(200);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The kill may have come between two saves: then no copy is left.
    if (killedDuringSave) killedDuringSave = Names().size() > 1;
  }
  ASSERT_TRUE(killedDuringSave);
  const std::string before = Get("odhad.pos");
  EXPECT_TRUE(before == "the saved estimate" || before == big) << "the document is whole";

  ASSERT_EQ(platform::WriteFileAtomic(P("odhad.pos"), "saved again", 11), 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"odhad.pos"});
  EXPECT_EQ(Get("odhad.pos"), "saved again");
}

TEST_F(FileSystemTest, LeftSaveCopiesAreRemovedOnlyWhereTheyAreOurs)
{
  const long ended = EndedProcess();
  const long running = static_cast<long>(::getppid());
  Put(TempName("Options.dat", ended, 0), "stale");
  Put(TempName("Zasobnik.dat", ended, 7), "stale");
  Put(TempName("Podatelna.dat", running, 1), "a save still running");
  Put(TempName("Profil.dat", ::getpid(), 2), "this run's own save");
  Put("Options.dat.tmp12x.1", "not of our naming");
  Put("Options.dat.tmp", "not of our naming");
  Put("notes.txt", "keep");
  Put("target", "the link's target");
  ASSERT_EQ(::symlink(P("target").c_str(), P(TempName("link.pos", ended, 1)).c_str()), 0);
  ASSERT_EQ(::mkdir(P(TempName("folder", ended, 1)).c_str(), 0700), 0);

  EXPECT_EQ(platform::RemoveLeftSaveCopies(dir_), 2);

  std::vector<std::string> expected = {"Options.dat.tmp", "Options.dat.tmp12x.1", TempName("Podatelna.dat", running, 1),
                                       TempName("Profil.dat", ::getpid(), 2), TempName("folder", ended, 1),
                                       TempName("link.pos", ended, 1), "notes.txt", "target"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(Get("target"), "the link's target");
}

TEST_F(FileSystemTest, PrivateFoldersOfKilledRunsGoAtTheNextStart)
{
  const long ended = EndedProcess();
  const long running = static_cast<long>(::getppid());
  auto folder = [](long pid, const char* suffix) { return "vestora-" + std::to_string(pid) + "-" + suffix; };
  // A killed run's folder, empty or with the files it made.
  ASSERT_EQ(::mkdir(P(folder(ended, "aB3xYz")).c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(P(folder(ended, "Q1w2E3")).c_str(), 0700), 0);
  Put(folder(ended, "Q1w2E3") + "/cb_img.jpg", "picture");
  // What stays: a run still going, this run's own, a folder holding a
  // folder, a link, another user's, names not of that form (the runtime
  // folder "vestora-<uid>-<n>" among them).
  ASSERT_EQ(::mkdir(P(folder(running, "abcdef")).c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(P(folder(::getpid(), "abcdef")).c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(P(folder(ended, "nested")).c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(P(folder(ended, "nested") + "/inner").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(P("target").c_str(), 0700), 0);
  ASSERT_EQ(::symlink(P("target").c_str(), P(folder(ended, "linked")).c_str()), 0);
  ASSERT_EQ(::mkdir(P(folder(ended, "others")).c_str(), 0700), 0);
  const bool othersMade = ::geteuid() == 0 && ::chown(P(folder(ended, "others")).c_str(), 4242, 4242) == 0;
  ASSERT_EQ(::mkdir(P(folder(ended, "1")).c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(P("vestora-" + std::to_string(ended)).c_str(), 0700), 0);

  EXPECT_EQ(platform::RemoveLeftPrivateFolders(dir_), othersMade ? 2 : 3);

  std::vector<std::string> expected = {folder(ended, "1"),      folder(ended, "linked"), folder(ended, "nested"),
                                       folder(running, "abcdef"), folder(::getpid(), "abcdef"),
                                       "target",                  "vestora-" + std::to_string(ended)};
  if (othersMade) expected.push_back(folder(ended, "others"));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
  EXPECT_TRUE(std::filesystem::is_directory(P("target")));
}

TEST_F(FileSystemTest, FailedWriteKeepsTheFileAndItsBackup)
{
  Put("Dum.bak", "generation 1");
  Put("Dum.pos", "generation 2");
  {
    // Writes beyond 1000 bytes fail, as on a full disk.
    struct rlimit saved, limited;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = ::signal(SIGXFSZ, SIG_IGN);
    limited = saved;
    limited.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::string big(5000, 'n');
    const int err = platform::WriteFileMovingOldToBackup(P("Dum.pos"), big.data(), big.size(), P("Dum.bak"), false);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    EXPECT_EQ(err, EFBIG);
  }
  EXPECT_EQ(Get("Dum.pos"), "generation 2");
  EXPECT_EQ(Get("Dum.bak"), "generation 1");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dum.bak", "Dum.pos"}));
  // A save that succeeds rotates: the backup is the file it replaced.
  ASSERT_EQ(platform::WriteFileMovingOldToBackup(P("Dum.pos"), "generation 3", 12, P("Dum.bak"), false), 0);
  EXPECT_EQ(Get("Dum.pos"), "generation 3");
  EXPECT_EQ(Get("Dum.bak"), "generation 2");
  // Only when missing: an existing backup stays.
  ASSERT_EQ(platform::WriteFileMovingOldToBackup(P("Dum.pos"), "generation 4", 12, P("Dum.bak"), true), 0);
  EXPECT_EQ(Get("Dum.bak"), "generation 2");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dum.bak", "Dum.pos"}));
}

// A backup saved under its own name ("Dum.bak" is its own backup name, the
// path possibly spelt another way): the save keeps no backup and the file
// holds the new bytes, never the old ones moved back over them.
TEST_F(FileSystemTest, AFileThatIsItsOwnBackupGetsTheNewBytes)
{
  const struct {
    const char* backup;
  } cases[] = {{"Dum.bak"}, {"./Dum.bak"}, {"sub/../Dum.bak"}};
  ASSERT_EQ(::mkdir(P("sub").c_str(), 0700), 0);
  int generation = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.backup);
    Put("Dum.bak", "old bytes " + std::to_string(generation));
    const std::string now = "new bytes " + std::to_string(++generation);
    ASSERT_EQ(platform::WriteFileMovingOldToBackup(P("Dum.bak"), now.data(), now.size(), P(c.backup), false), 0);
    EXPECT_EQ(Get("Dum.bak"), now);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Dum.bak", "sub"}));
  }
}

// The stores' backup: replaced in one step at the run's first change, so a
// full disk leaves the file and the backup from before whole; later writes
// of the run leave the backup as it is; a file that holds the bytes
// already is not written.
TEST_F(FileSystemTest, AStoresBackupIsReplacedInOneStep)
{
  Put("Options.dat", "earlier run");
  Put("Options.bak", "older backup");
  bool backedUp = false, written = true;
  {
    vestora_test::FileSizeLimit full;
    ASSERT_TRUE(full.Active());
    EXPECT_EQ(platform::WriteFileKeepingRunBackup(P("Options.dat"), P("Options.bak"), "this run", 8, backedUp, written),
              EFBIG);
  }
  EXPECT_FALSE(written);
  EXPECT_FALSE(backedUp);
  EXPECT_EQ(Get("Options.dat"), "earlier run");
  EXPECT_EQ(Get("Options.bak"), "older backup");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Options.bak", "Options.dat"}));

  ASSERT_EQ(platform::WriteFileKeepingRunBackup(P("Options.dat"), P("Options.bak"), "this run", 8, backedUp, written), 0);
  EXPECT_TRUE(written);
  EXPECT_TRUE(backedUp);
  EXPECT_EQ(Get("Options.dat"), "this run");
  EXPECT_EQ(Get("Options.bak"), "earlier run");
  ASSERT_EQ(platform::WriteFileKeepingRunBackup(P("Options.dat"), P("Options.bak"), "this run, later", 15, backedUp,
                                                written),
            0);
  EXPECT_EQ(Get("Options.bak"), "earlier run");
  EXPECT_EQ(Get("Options.dat"), "this run, later");
  ASSERT_EQ(platform::WriteFileKeepingRunBackup(P("Options.dat"), P("Options.bak"), "this run, later", 15, backedUp,
                                                written),
            0);
  EXPECT_FALSE(written);
  struct stat st {};
  ASSERT_EQ(::stat(P("Options.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
}

namespace {

// A child process that plays another computer's save of name in the
// folder: it makes the copy "<name>.tmp<pid>.0" under a number that is no
// process here and holds it as a writer does, until told to end. Made on a
// copy that is there, it plays another program that finishes that save: it
// holds the copy as it is.
class ForeignSave {
 public:
  ForeignSave(const std::string& folder, const std::string& name, long pid)
      : ForeignSave(folder + "/" + name + ".tmp" + std::to_string(pid) + ".0", true)
  {
  }
  explicit ForeignSave(const std::string& copy, bool make = false) : copy_(copy)
  {
    int ready[2], end[2];
    if (::pipe(ready) != 0 || ::pipe(end) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ready[0]);
      ::close(end[1]);
      int fd = make ? ::open(copy_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600) : ::open(copy_.c_str(), O_RDWR);
      struct flock fl {};
      fl.l_type = F_WRLCK;
      fl.l_whence = SEEK_SET;
      char ok = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &fl) == 0 && (!make || ::write(fd, "half a save", 11) == 11)
                    ? 'y'
                    : 'n';
      (void)!::write(ready[1], &ok, 1);
      char c;
      (void)!::read(end[0], &c, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(end[0]);
    end_ = end[1];
    char ok = 'n';
    started_ = ::read(ready[0], &ok, 1) == 1 && ok == 'y';
    ::close(ready[0]);
  }
  ~ForeignSave() { End(); }
  bool Started() const { return started_; }
  const std::string& Copy() const { return copy_; }
  // The writer ends (killed, or its computer went down).
  void End()
  {
    if (end_ >= 0) ::close(end_);
    end_ = -1;
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
    child_ = -1;
  }

 private:
  std::string copy_;
  pid_t child_ = -1;
  int end_ = -1;
  bool started_ = false;
};

}  // namespace

// On a shared folder the copy of a save that another computer's program is
// writing carries a number no process here has: it stays as long as its
// writer holds it, through the clean-ups of every open and save of this
// computer, and goes once its writer has ended.
TEST_F(FileSystemTest, ACopyItsWriterStillHoldsStaysThoughItsNumberIsNoProcessHere)
{
  const long ended = EndedProcess();
  Put("Dum.pos", "generation 2");
  ForeignSave other(dir_, "Dum.pos", ended);
  ASSERT_TRUE(other.Started());

  EXPECT_EQ(platform::RemoveLeftSaveCopies(dir_), 0);
  ASSERT_EQ(platform::WriteFileMovingOldToBackup(P("Dum.pos"), "generation 3", 12, P("Dum.bak"), false), 0);
  EXPECT_EQ(Get(TempName("Dum.pos", ended, 0)), "half a save");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dum.bak", "Dum.pos", TempName("Dum.pos", ended, 0)}));

  other.End();
  EXPECT_EQ(platform::RemoveLeftSaveCopies(dir_), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dum.bak", "Dum.pos"}));
  EXPECT_EQ(Get("Dum.pos"), "generation 3");
  EXPECT_EQ(Get("Dum.bak"), "generation 2");
}

// What the clean-ups of other computers rely on: from its first byte until
// it is in place, the copy of a save is held by its writer.
TEST_F(FileSystemTest, ASaveHoldsItsCopyUntilTheCopyIsInPlace)
{
  const std::string big(48 << 20, 'x');
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (;;) platform::WriteFileAtomic(P("odhad.pos"), big.data(), big.size());
  }
  const std::string prefix = "odhad.pos.tmp" + std::to_string(child) + ".";
  int looked = 0, unheld = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (looked < 5 && std::chrono::steady_clock::now() < deadline) {
    for (const std::string& n : Names()) {
      if (n.rfind(prefix, 0) != 0) continue;
      int fd = ::open(P(n).c_str(), O_RDONLY | O_NOFOLLOW);
      if (fd < 0) continue;
      struct stat before, after;
      struct flock fl {};
      fl.l_type = F_WRLCK;
      fl.l_whence = SEEK_SET;
      // Counted only while the name still is the copy, with bytes in it.
      if (::fstat(fd, &before) == 0 && before.st_size > 0 && ::fcntl(fd, F_OFD_GETLK, &fl) == 0 &&
          ::stat(P(n).c_str(), &after) == 0 && after.st_ino == before.st_ino) {
        ++looked;
        unheld += fl.l_type == F_UNLCK ? 1 : 0;
      }
      ::close(fd);
    }
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ASSERT_EQ(looked, 5);
  EXPECT_EQ(unheld, 0);
}

// A save that fails at its last step (the file's name cannot be replaced:
// here a mount holds it) leaves the file and its backup as they were, and no
// copy behind.
TEST_F(FileSystemTest, ASaveThatFailsAtItsLastStepKeepsTheBackup)
{
  Put("Dum.bak", "generation 1");
  Put("Dum.pos", "generation 2");
  Put("elsewhere", "generation 2");
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // In a mount namespace of its own, the document's name becomes a mount
    // point.
    int err = -1;
    if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount(P("elsewhere").c_str(), P("Dum.pos").c_str(), nullptr, MS_BIND, nullptr) == 0)
      err = platform::WriteFileMovingOldToBackup(P("Dum.pos"), "generation 3", 12, P("Dum.bak"), false);
    (void)!::write(report[1], &err, sizeof err);
    ::_exit(0);
  }
  ::close(report[1]);
  int err = 0;
  ASSERT_EQ(::read(report[0], &err, sizeof err), static_cast<ssize_t>(sizeof err));
  ::close(report[0]);
  ::waitpid(child, nullptr, 0);
  if (err == -1) GTEST_SKIP() << "no mount namespace here (needs root)";
  EXPECT_EQ(err, EBUSY);
  EXPECT_EQ(Get("Dum.pos"), "generation 2");
  EXPECT_EQ(Get("Dum.bak"), "generation 1");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dum.bak", "Dum.pos", "elsewhere"}));
}

// Whether a new file can be made in a folder: asked by making one, which
// leaves nothing behind; a missing folder, a file and a folder of a
// read-only mount (in a mount namespace of its own, so that root is refused
// too) answer no.
TEST_F(FileSystemTest, AFolderTakesNewFilesWhenOneCanBeMadeThere)
{
  ASSERT_EQ(::mkdir(P("program").c_str(), 0700), 0);
  Put("program/Vestora", "program");
  const auto inProgram = [&] {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(P("program"))) names.push_back(e.path().filename().string());
    return names;
  };
  EXPECT_TRUE(platform::FolderTakesNewFiles(P("program")));
  EXPECT_TRUE(platform::FolderTakesNewFiles(P("program") + "/"));
  EXPECT_EQ(inProgram(), std::vector<std::string>{"Vestora"});
  EXPECT_FALSE(platform::FolderTakesNewFiles(P("missing")));
  EXPECT_FALSE(platform::FolderTakesNewFiles(P("program/Vestora")));
  EXPECT_FALSE(platform::FolderTakesNewFiles(""));
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int answer = -1;
    if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount(P("program").c_str(), P("program").c_str(), nullptr, MS_BIND, nullptr) == 0 &&
        ::mount(nullptr, P("program").c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0)
      answer = platform::FolderTakesNewFiles(P("program")) ? 1 : 0;
    (void)!::write(report[1], &answer, sizeof answer);
    ::_exit(0);
  }
  ::close(report[1]);
  int answer = 1;
  ASSERT_EQ(::read(report[0], &answer, sizeof answer), static_cast<ssize_t>(sizeof answer));
  ::close(report[0]);
  ::waitpid(child, nullptr, 0);
  if (answer == -1) GTEST_SKIP() << "no mount namespace here (needs root)";
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(inProgram(), std::vector<std::string>{"Vestora"});
}

namespace {

int g_fsKillAtSaveStep = 0;

void FsKillAtSaveStep(int step)
{
  if (step == g_fsKillAtSaveStep) ::kill(::getpid(), SIGKILL);
}

// "generation 3" saved over "Dum.pos" of the folder (its backup "Dum.bak")
// by a child killed after the save's step.
void FsSaveKilledAfterStep(const std::string& folder, int step)
{
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    g_fsKillAtSaveStep = step;
    platform::SetSaveStepHook(FsKillAtSaveStep);
    platform::WriteFileMovingOldToBackup(folder + "/Dum.pos", "generation 3", 12, folder + "/Dum.bak", false);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
}

}  // namespace

// A save killed at any of its steps (kill -9, a crash, the machine going
// down) leaves the file whole and beside it a whole backup of the
// generation before the one the file holds: when the file holds the new
// bytes, the backup holds the ones they replaced, never only a copy that
// the next clean-up removes. The next save goes on from there.
TEST_F(FileSystemTest, ASaveKilledAtAnyStepLeavesTheBackupOfTheFileItLeft)
{
  const struct {
    const char* what;
    bool hadBackup;
  } cases[] = {{"an older backup there", true}, {"no backup yet", false}};
  for (const auto& c : cases) {
    bool ranThrough = false;
    for (int step = 1; step <= 20 && !ranThrough; ++step) {
      SCOPED_TRACE(std::string(c.what) + ", killed at step " + std::to_string(step));
      for (const std::string& n : Names()) std::filesystem::remove(P(n));
      if (c.hadBackup) Put("Dum.bak", "generation 1");
      Put("Dum.pos", "generation 2");
      pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        g_fsKillAtSaveStep = step;
        platform::SetSaveStepHook(FsKillAtSaveStep);
        const int err = platform::WriteFileMovingOldToBackup(P("Dum.pos"), "generation 3", 12, P("Dum.bak"), false);
        ::_exit(err == 0 ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ranThrough = WIFEXITED(status);
      if (ranThrough) EXPECT_EQ(WEXITSTATUS(status), 0);
      // What the killed save left goes at the next start (or open, or save).
      platform::RemoveLeftSaveCopies(dir_);
      const std::string file = Get("Dum.pos");
      if (file == "generation 3") {
        EXPECT_EQ(Names(), (std::vector<std::string>{"Dum.bak", "Dum.pos"}));
        EXPECT_EQ(Get("Dum.bak"), "generation 2");
      } else {
        EXPECT_EQ(file, "generation 2");
        const std::string backup = Get("Dum.bak");
        if (c.hadBackup)
          EXPECT_TRUE(backup == "generation 1" || backup == "generation 2") << backup;
        else
          EXPECT_TRUE(backup.empty() || backup == "generation 2") << backup;
      }
      const std::string before = Get("Dum.pos");
      ASSERT_EQ(platform::WriteFileMovingOldToBackup(P("Dum.pos"), "generation 4", 12, P("Dum.bak"), false), 0);
      EXPECT_EQ(Get("Dum.pos"), "generation 4");
      EXPECT_EQ(Get("Dum.bak"), before);
      EXPECT_EQ(Names(), (std::vector<std::string>{"Dum.bak", "Dum.pos"}));
    }
    EXPECT_TRUE(ranThrough) << c.what;
  }
}

// A save killed after its new content was written whole and flushed, at
// any step before that content took the file's place: the copy it left is
// found and the save finished as it would have ended (the file the new
// content replaces becomes the backup, the older backup goes), and nothing
// of the save is left beside the two. From the moment the save began to
// move the file to its backup, a clean-up of the folder (another document
// saved or opened) leaves its copies for that.
TEST_F(FileSystemTest, ASaveKilledBeforeItsNewContentTookThePlaceIsFinishedFromItsCopy)
{
  const struct {
    const char* what;
    bool hadBackup;
  } cases[] = {{"an older backup there", true}, {"no backup yet", false}};
  for (const auto& c : cases) {
    for (int step = 1; step <= 4; ++step) {
      SCOPED_TRACE(std::string(c.what) + ", killed after step " + std::to_string(step));
      for (const std::string& n : Names()) std::filesystem::remove(P(n));
      if (c.hadBackup) Put("Dum.bak", "generation 1");
      Put("Dum.pos", "generation 2");
      ASSERT_NO_FATAL_FAILURE(FsSaveKilledAfterStep(dir_, step));
      EXPECT_EQ(Get("Dum.pos"), "generation 2");
      if (step >= 2) {
        platform::RemoveLeftSaveCopies(dir_);
        EXPECT_GT(Names().size(), 2u) << "the clean-up took what the save was putting in place";
      }
      const std::vector<std::string> left = platform::LeftSaveCopiesOf(P("Dum.pos"));
      ASSERT_EQ(left.size(), 1u);
      EXPECT_EQ(left[0].substr(0, P("Dum.pos.tmp").size()), P("Dum.pos.tmp"));
      EXPECT_EQ(Get(left[0].substr(dir_.size() + 1)), "generation 3");
      ASSERT_EQ(platform::FinishLeftSave(P("Dum.pos"), left[0], P("Dum.bak")), 0);
      EXPECT_EQ(Get("Dum.pos"), "generation 3");
      EXPECT_EQ(Get("Dum.bak"), "generation 2");
      EXPECT_EQ(Names(), (std::vector<std::string>{"Dum.bak", "Dum.pos"}));
      EXPECT_TRUE(platform::LeftSaveCopiesOf(P("Dum.pos")).empty());
    }
  }
  // Of a save that a file without a backup (a text document) loses to
  // nothing but its own rename, the copy takes the file's place alone.
  for (const std::string& n : Names()) std::filesystem::remove(P(n));
  Put("zprava.rtf", "old");
  Put("zprava.rtf.tmp" + std::to_string(EndedProcess()) + ".4", "new");
  const std::vector<std::string> left = platform::LeftSaveCopiesOf(P("zprava.rtf"));
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(platform::FinishLeftSave(P("zprava.rtf"), left[0], std::string()), 0);
  EXPECT_EQ(Get("zprava.rtf"), "new");
  EXPECT_EQ(Names(), std::vector<std::string>{"zprava.rtf"});
}


// A save killed at any step between its flushed copy and the copy's rename
// (the first one: before the file had a second name under the old order)
// leaves with its copy the record of the file the copy replaces: the copy
// is known for this file's save, and no clean-up of the folder takes it.
// The save is finished once: while another program holds the copy nothing
// is done, and a second finish of the same copy (by a program that found it
// before the first one put it in place) changes nothing. A copy that no
// save of the file left is not known for one.
TEST_F(FileSystemTest, ALeftSaveIsKnownByItsRecordAndFinishedOnce)
{
  for (int step = 1; step <= 4; ++step) {
    SCOPED_TRACE("killed after step " + std::to_string(step));
    for (const std::string& n : Names()) std::filesystem::remove(P(n));
    Put("Dum.bak", "generation 1");
    Put("Dum.pos", "generation 2");
    ASSERT_NO_FATAL_FAILURE(FsSaveKilledAfterStep(dir_, step));
    platform::RemoveLeftSaveCopies(dir_);
    const std::vector<std::string> left = platform::LeftSaveCopiesOf(P("Dum.pos"));
    ASSERT_EQ(left.size(), 1u) << "the clean-up of the folder took the save's copy";
    EXPECT_TRUE(platform::IsSaveCopyOf(P("Dum.pos"), left[0], P("Dum.bak")));

    {
      ForeignSave other(left[0]);
      ASSERT_TRUE(other.Started());
      EXPECT_EQ(platform::FinishLeftSave(P("Dum.pos"), left[0], P("Dum.bak")), EBUSY);
      EXPECT_EQ(Get("Dum.pos"), "generation 2");
      EXPECT_EQ(Get(left[0].substr(dir_.size() + 1)), "generation 3");
    }
    ASSERT_EQ(platform::FinishLeftSave(P("Dum.pos"), left[0], P("Dum.bak")), 0);
    EXPECT_NE(platform::FinishLeftSave(P("Dum.pos"), left[0], P("Dum.bak")), 0);
    EXPECT_EQ(Get("Dum.pos"), "generation 3");
    EXPECT_EQ(Get("Dum.bak"), "generation 2");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Dum.bak", "Dum.pos"}));
  }

  // Another version laid beside the file under a copy's name, later than
  // the file: no record says it replaces the file.
  for (const std::string& n : Names()) std::filesystem::remove(P(n));
  Put("Dum.bak", "generation 1");
  Put("Dum.pos", "generation 2");
  const std::string foreign = TempName("Dum.pos", EndedProcess(), 3);
  Put(foreign, "generation 0");
  const std::vector<std::string> left = platform::LeftSaveCopiesOf(P("Dum.pos"));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_FALSE(platform::IsSaveCopyOf(P("Dum.pos"), left[0], P("Dum.bak")));
  // Without a backup nothing records what a copy replaces.
  EXPECT_FALSE(platform::IsSaveCopyOf(P("Dum.pos"), left[0], std::string()));
}

// A new file gets the mode asked for as the umask allows, never more: a
// report written for everybody to read is not everybody's to change.
TEST_F(FileSystemTest, ANewFileGetsItsModeAsTheUmaskAllows)
{
  struct Case {
    mode_t umask;
    mode_t asked;
    bool keepMode;
    mode_t expected;
  } cases[] = {
      {022, 0666, false, 0644}, {077, 0666, false, 0600}, {002, 0666, false, 0664},
      {022, 0600, false, 0600}, {022, 0666, true, 0644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.umask) + " " + std::to_string(c.asked));
    ::unlink(P("zprava.rtf").c_str());
    const mode_t saved = ::umask(c.umask);
    const int err = platform::WriteFileAtomic(P("zprava.rtf"), "{\\rtf1}", 7, c.asked, c.keepMode);
    ::umask(saved);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(Mode("zprava.rtf"), c.expected);
    // Written again over itself: a file that is there keeps its bits.
    ASSERT_EQ(::chmod(P("zprava.rtf").c_str(), 0640), 0);
    ASSERT_EQ(platform::WriteFileAtomic(P("zprava.rtf"), "{\\rtf1}", 7, c.asked, true), 0);
    EXPECT_EQ(Mode("zprava.rtf"), 0640u);
  }
}
