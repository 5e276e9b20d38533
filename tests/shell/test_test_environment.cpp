// What every test program runs with, whether CTest starts it or a developer
// does by hand (support/TestMain.cpp): the offscreen display and the build's
// private data, configuration and temporary folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "<unset>";
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(TestEnvironment, TheOffscreenDisplayAndTheBuildsPrivateFolders)
{
    EXPECT_EQ(Env("QT_QPA_PLATFORM"), "offscreen");
    EXPECT_TRUE(EndsWith(Env("XDG_DATA_HOME"), "/testenv/test_shell/data")) << Env("XDG_DATA_HOME");
    EXPECT_TRUE(EndsWith(Env("XDG_CONFIG_HOME"), "/testenv/test_shell/config")) << Env("XDG_CONFIG_HOME");
    EXPECT_TRUE(EndsWith(Env("TMPDIR"), "/testenv/test_shell/tmp")) << Env("TMPDIR");
    EXPECT_TRUE(EndsWith(Env("VESTORA_TEST_DATA_DIR"), "/tests/data")) << Env("VESTORA_TEST_DATA_DIR");
    EXPECT_TRUE(EndsWith(Env("VESTORA_PROGRAM_DIR"), "/bin")) << Env("VESTORA_PROGRAM_DIR");
}

}  // namespace
