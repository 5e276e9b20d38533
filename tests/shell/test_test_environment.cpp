// What every test program runs with, whether CTest starts it or a developer
// does by hand (support/TestMain.cpp): the offscreen display and the build's
// private data, configuration and temporary folders.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "support/PeakMemory.h"
#include "support/ReadSome.h"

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

// The heap keeps a large freed block for the next allocation (as the
// program's does once its auto-save has run), and the measure of a call's
// peak memory still sees a block taken again: 96 MB freed and taken anew
// grow the resident set by those 96 MB.
TEST(TestHeap, LargeFreedBlocksAreKeptAndAPeakStillSeesThemTakenAgain)
{
    constexpr std::size_t size = 96u << 20;
    char* first = static_cast<char*>(std::malloc(size));
    ASSERT_NE(first, nullptr);
    std::memset(first, 1, size);
    vestora_test::KeepWritten(first);
    // Kept in the heap, not a mapping of its own (whose size word holds the
    // "mapped" bit, 2).
    EXPECT_EQ(reinterpret_cast<std::size_t*>(first)[-1] & 2u, 0u) << "a block of 96 MB is mapped on its own";
    std::free(first);
    const long long peak = vestora_test::PeakGrowth([] {
        std::unique_ptr<char[]> again(new char[size]);
        std::memset(again.get(), 2, size);
        vestora_test::KeepWritten(again.get());
    });
    ASSERT_GE(peak, 0) << "the peak of the resident set could not be reset";
    EXPECT_GE(peak, static_cast<long long>(size) * 9 / 10) << "peak " << peak << " bytes";
}

// Run only by the test below, in a program of its own.
TEST(TestDeadline, DISABLED_HangsPastItsDeadline) { std::this_thread::sleep_for(std::chrono::seconds(60)); }

// A test that hangs is named and its stacks printed, and its program aborts
// once the test's deadline has passed (here one second), long before the
// minute it would sleep.
TEST(TestDeadline, AHungTestIsNamedWithItsStacksAndItsProgramAborts)
{
    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::setenv("VESTORA_TEST_DEADLINE", "1", 1);
        ::execl("/proc/self/exe", "test_shell", "--gtest_brief=1", "--gtest_also_run_disabled_tests",
                "--gtest_filter=TestDeadline.DISABLED_HangsPastItsDeadline", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    const std::string said = vestora_test::ReadSome(out[0], 1 << 20, 90);
    ::close(out[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const auto took = std::chrono::steady_clock::now() - start;

    ASSERT_TRUE(WIFSIGNALED(status)) << said;
    EXPECT_EQ(WTERMSIG(status), SIGABRT) << said;
    EXPECT_LT(took, std::chrono::seconds(55)) << said;
    EXPECT_NE(said.find("TestDeadline.DISABLED_HangsPastItsDeadline has run for 1 s, past the test's deadline"),
              std::string::npos)
        << said;
    // gdb's stack of the main thread, down to the test's body.
    EXPECT_NE(said.find("TestDeadline_DISABLED_HangsPastItsDeadline_Test::TestBody"), std::string::npos) << said;
}

}  // namespace
