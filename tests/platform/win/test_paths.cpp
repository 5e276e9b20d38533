/*
 * Checks the folder lookups of the platform layer by changing environment variables and comparing
 * the paths that come back. Tests change variables through Set, which notes the earlier state
 * first, and TearDown puts that state back, so one test's settings do not reach the next. The
 * documents test also builds a small home folder on disk.
 */
#include "platform/win/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets environment variables for one test and puts the old values back.
class PathsEnv : public ::testing::Test {
 protected:
  void Set(const char* name, const char* value)
  {
    Remember(name);
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  void TearDown() override
  {
    for (auto& [name, value] : saved_) {
      if (value.first) ::setenv(name.c_str(), value.second.c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  std::string MakeTempDir()
  {
    std::string base = platform::TempDir() + "paths-XXXXXX";
    // mkdtemp overwrites the six X characters inside base itself, so base then holds the real
    // folder name.
    char* made = ::mkdtemp(base.data());
    EXPECT_NE(made, nullptr);
    return base;
  }

 private:
  void Remember(const char* name)
  {
    // Only the state before the first change counts: a test that sets TMPDIR four times must still
    // get back the value from before the test.
    if (saved_.count(name)) return;
    const char* v = std::getenv(name);
    // The flag keeps an unset variable apart from one set to an empty string.
    saved_[name] = {v != nullptr, v ? v : ""};
  }
  std::map<std::string, std::pair<bool, std::string>> saved_;
};

TEST_F(PathsEnv, XdgFoldersFollowAbsoluteVariables)
{
  Set("XDG_DATA_HOME", "/srv/data/");
  Set("XDG_CONFIG_HOME", "/srv/config");
  EXPECT_EQ(platform::XdgDataHome(), "/srv/data");
  EXPECT_EQ(platform::XdgConfigHome(), "/srv/config");
}

TEST_F(PathsEnv, XdgFoldersIgnoreRelativeOrEmptyVariables)
{
  Set("HOME", "/home/valuer");
  Set("XDG_DATA_HOME", "relative/data");
  Set("XDG_CONFIG_HOME", "");
  EXPECT_EQ(platform::XdgDataHome(), "/home/valuer/.local/share");
  EXPECT_EQ(platform::XdgConfigHome(), "/home/valuer/.config");
  Set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(platform::XdgDataHome(), "/home/valuer/.local/share");
}

TEST_F(PathsEnv, TempFolderEndsWithSeparator)
{
  Set("TMPDIR", "/var/tmp/x");
  EXPECT_EQ(platform::TempDir(), "/var/tmp/x/");
  Set("TMPDIR", "/var/tmp/x//");
  EXPECT_EQ(platform::TempDir(), "/var/tmp/x/");
  Set("TMPDIR", nullptr);
  EXPECT_EQ(platform::TempDir(), "/tmp/");
  Set("TMPDIR", "not/absolute");
  EXPECT_EQ(platform::TempDir(), "/tmp/");
}

TEST_F(PathsEnv, ExecutableAndItsFolder)
{
  const std::string exe = platform::ExecutablePath();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe[0], '/');
  EXPECT_NE(exe.find("test_platform_win"), std::string::npos);
  const std::string dir = platform::ExecutableDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_EQ(exe.compare(0, dir.size(), dir), 0);
  // Together with the prefix check, this proves dir is the direct parent: no further slash follows
  // it in exe.
  EXPECT_EQ(exe.find('/', dir.size()), std::string::npos);
}

TEST_F(PathsEnv, DocumentsFolderFromUserDirsFile)
{
  const std::string home = MakeTempDir();
  Set("HOME", home.c_str());
  // Makes the configuration folder fall back to .config under the test's HOME, where
  // user-dirs.dirs is written below.
  Set("XDG_CONFIG_HOME", nullptr);
  // Without documents folder: the home folder.
  EXPECT_EQ(platform::XdgDocumentsDir(), home);
  ASSERT_EQ(::mkdir((home + "/Documents").c_str(), 0700), 0);
  EXPECT_EQ(platform::XdgDocumentsDir(), home + "/Documents");
  ASSERT_EQ(::mkdir((home + "/.config").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((home + "/Dokumenty").c_str(), 0700), 0);
  {
    // The inner block closes the stream, so the text is on disk before the lookup reads it.
    std::ofstream f(home + "/.config/user-dirs.dirs");
    f << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Plocha\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n";
  }
  EXPECT_EQ(platform::XdgDocumentsDir(), home + "/Dokumenty");
  // A named folder that does not exist is passed over.
  {
    // Opening the stream truncates the file, so the Dokumenty entry is gone.
    std::ofstream f(home + "/.config/user-dirs.dirs");
    f << "XDG_DOCUMENTS_DIR=\"$HOME/Missing\"\n";
  }
  EXPECT_EQ(platform::XdgDocumentsDir(), home + "/Documents");
}

}  // namespace
