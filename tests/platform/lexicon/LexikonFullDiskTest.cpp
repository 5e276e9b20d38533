// The lexicon's generator on a disk that takes no more: every write it cannot
// make (a database page, the last steps of the database, its flush to the
// disk) ends the build with an error that names the file and the cause, and
// the database file is whole or absent: the earlier database where there was
// one, untouched, and nothing half-written beside it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/lexicon/Lexikon.h"
#include "platform/lexicon/LexikonFixture.h"
#include "support/FileSizeLimit.h"
#include "support/FullTmpfs.h"
#include "support/TestPaths.h"

using lexikon_test::TempFolder;
using lexikon_test::WriteFile;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

struct GeneratorRun {
  int exitCode = -1;
  std::string errors;   // what the generator wrote to stderr
};

// Runs the build's generator over the shipped sources into dbPath, in a
// process whose files may not grow beyond `limit` bytes (0 for no limit) and
// whose flushes to the disk fail as `failingSync` says ("" for none).
GeneratorRun Generate(const std::string& dbPath, rlim_t limit, const std::string& failingSync) {
  const std::string generator = vestora_test::TestProgramsDir() + "/../tools/lexikon_build";
  const std::string sources = vestora_test::TestDataDir() + "/../../resources/lexicon";
  // What it says is kept apart from the disk it fills.
  std::string errors = platform::TempDir() + "lexikon-build-errors-XXXXXX";
  const int fd = ::mkstemp(errors.data());
  if (fd < 0) {
    ADD_FAILURE() << "mkstemp failed";
    return {};
  }
  // The child only calls what is safe after a fork: everything it needs is
  // made here.
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  if (!failingSync.empty()) {
    environment.push_back("VESTORA_FAILING_SYNC=" + failingSync);
    environment.push_back("LD_PRELOAD=" + vestora_test::TestProgramsDir() + "/failing-sync/libfailing_sync.so");
  }
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  char* const argv[] = {const_cast<char*>(generator.c_str()), const_cast<char*>(sources.c_str()),
                        const_cast<char*>(dbPath.c_str()), nullptr};
  std::optional<vestora_test::FileSizeLimit> limited;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::dup2(fd, 2) < 0) ::_exit(120);
    // Never undone: the limit and the ignored signal hold on in the program.
    if (limit && !limited.emplace(limit).Active()) ::_exit(121);
    ::execve(generator.c_str(), argv, envp.data());
    ::_exit(122);
  }
  ::close(fd);
  GeneratorRun run;
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
    ADD_FAILURE() << "the generator was not started";
    return run;
  }
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.errors = ReadAll(errors);
  std::remove(errors.c_str());
  return run;
}

struct FullDisk {
  const char* name;
  rlim_t limit;             // bytes a file may take, 0 for no limit
  rlim_t pagesShort;        // or so many pages less than the sound database takes
  const char* failingSync;  // flushes that fail: "", "file" or "folder"
  bool earlier;             // an earlier database stands at the output path
  const char* cause;        // the cause the message names
};

// A case by its name in the test's messages.
void PrintTo(const FullDisk& c, std::ostream* os) { *os << c.name; }

constexpr rlim_t kPage = 4096;

class LexikonOnAFullDisk : public ::testing::TestWithParam<FullDisk> {};

TEST_P(LexikonOnAFullDisk, FailedWriteEndsTheBuildAndLeavesNoHalfFile) {
  const FullDisk& c = GetParam();
  // The database the build laid into the program folder is the sound one
  // that stands there before this build.
  const std::string sound = ReadAll(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
  ASSERT_GT(sound.size(), 4u << 20);
  TempFolder folder;
  const std::string db = folder.Path() + "/Lexikon.db";
  if (c.earlier) WriteFile(db, sound);

  const rlim_t limit = c.pagesShort ? sound.size() - c.pagesShort * kPage : c.limit;
  const GeneratorRun run = Generate(db, limit, c.failingSync);

  EXPECT_EQ(run.exitCode, 1) << run.errors;
  EXPECT_NE(run.errors.find("lexikon-build: " + db + ": "), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find(c.cause), std::string::npos) << run.errors;
  if (c.earlier) {
    EXPECT_EQ(FilesIn(folder.Path()), std::set<std::string>{"Lexikon.db"});
    EXPECT_TRUE(ReadAll(db) == sound) << "the earlier database was changed";
    SetLexikonDatabasePath(db);
    EXPECT_EQ(CheckLexikonDatabase(TLexikonCheck::WholeFile), LEX_OK);
    SetLexikonDatabasePath(std::string());
  } else {
    EXPECT_EQ(FilesIn(folder.Path()), std::set<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Writes, LexikonOnAFullDisk,
    ::testing::Values(
        FullDisk{"first_pages", 16u << 10, 0, "", true, "File too large"},
        FullDisk{"first_pages_new", 16u << 10, 0, "", false, "File too large"},
        FullDisk{"some_tables", 64u << 10, 0, "", true, "File too large"},
        FullDisk{"some_tables_new", 64u << 10, 0, "", false, "File too large"},
        FullDisk{"most_tables", 1u << 20, 0, "", true, "File too large"},
        FullDisk{"most_tables_new", 1u << 20, 0, "", false, "File too large"},
        FullDisk{"all_but_a_page", 0, 1, "", true, "File too large"},
        FullDisk{"all_but_a_page_new", 0, 1, "", false, "File too large"},
        // Every page written, the file's flush to the disk reports the loss.
        FullDisk{"flush_of_the_file", 0, 0, "file", true, "Input/output error"},
        FullDisk{"flush_of_the_file_new", 0, 0, "file", false, "Input/output error"},
        // The new file in place, the folder's flush reports the loss: the
        // file may not stand there after all, and is not left as if it did.
        FullDisk{"flush_of_the_folder_new", 0, 0, "folder", false, "Input/output error"}),
    [](const ::testing::TestParamInfo<FullDisk>& info) { return std::string(info.param.name); });

// On a disk that is full the library's own words name the cause, and only
// what filled the disk is left there.
TEST(LexikonOnAFullDisk, FullDiskEndsTheBuildNamingIt) {
  TempFolder folder;
  const std::string disk = folder.Path() + "/disk";
  vestora_test::FullTmpfs full(disk);
  ASSERT_TRUE(full.Mounted());
  const std::string db = disk + "/Lexikon.db";
  const GeneratorRun run = Generate(db, 0, "");
  EXPECT_EQ(run.exitCode, 1) << run.errors;
  EXPECT_EQ(run.errors, "lexikon-build: " + db + ": database: database or disk is full\n");
  EXPECT_EQ(FilesIn(disk), std::set<std::string>{".plny-disk"});
}

// With room enough the same run builds the database: the limits above are
// what fails it.
TEST(LexikonOnAFullDisk, WithRoomTheGeneratorBuildsASoundDatabase) {
  TempFolder folder;
  const std::string db = folder.Path() + "/Lexikon.db";
  WriteFile(db, "older");
  const GeneratorRun run = Generate(db, 64u << 20, "");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(FilesIn(folder.Path()), std::set<std::string>{"Lexikon.db"});
  SetLexikonDatabasePath(db);
  EXPECT_EQ(CheckLexikonDatabase(TLexikonCheck::WholeFile), LEX_OK);
  SetLexikonDatabasePath(std::string());
}

}  // namespace
