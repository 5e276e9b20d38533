// main of every test program: GoogleTest's, after the start-up steps the
// program's support files registered (support/TestMain.h).
#include "support/TestMain.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/vcl/LargeBlocks.h"

namespace vestora_test {
namespace {

std::vector<void (*)()>& startSteps()
{
    static std::vector<void (*)()> steps;
    return steps;
}

}  // namespace

AtTestStart::AtTestStart(void (*run)()) { startSteps().push_back(run); }

namespace {

// The environment CTest gives the test program (its ENVIRONMENT property in
// the build's CTestTestfile.cmake): "NAME=value" items; none when the file
// or the test is not there.
std::vector<std::string> CTestEnvironment(const std::string& build, const std::string& test)
{
    std::vector<std::string> items;
    std::ifstream file(build + "/CTestTestfile.cmake");
    // The name as CMake writes it: bare, or in brackets ([=[name]=]).
    const std::string heads[] = {"set_tests_properties(" + test + " PROPERTIES ",
                                 "set_tests_properties([=[" + test + "]=] PROPERTIES "};
    const std::string key = "ENVIRONMENT \"";
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(heads[0], 0) != 0 && line.rfind(heads[1], 0) != 0)
            continue;
        const std::size_t from = line.find(key);
        if (from == std::string::npos)
            return items;
        const std::size_t start = from + key.size();
        const std::size_t end = line.find('"', start);
        if (end == std::string::npos)
            return items;
        const std::string list = line.substr(start, end - start);
        std::size_t pos = 0;
        while (pos <= list.size()) {
            const std::size_t semi = list.find(';', pos);
            const std::string item = list.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos);
            if (item.find('=') != std::string::npos)
                items.push_back(item);
            if (semi == std::string::npos)
                break;
            pos = semi + 1;
        }
        return items;
    }
    return items;
}

// A test program started by hand (not by CTest, which always sets
// VESTORA_TEST_DATA_DIR) takes the environment CTest would give it: the
// offscreen display and the build's private data, configuration and
// temporary folders (build/testenv/<program>/), never the developer's own.
// The program lies in build/tests/. Runs before any static initialiser of
// the program reads the environment.
__attribute__((constructor(101))) void TakeCTestEnvironment()
{
    if (std::getenv("VESTORA_TEST_DATA_DIR"))
        return;
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return;
    const std::string path(exe, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return;
    const std::string dir = path.substr(0, slash), name = path.substr(slash + 1);
    const std::size_t up = dir.rfind('/');
    if (up == std::string::npos || dir.substr(up + 1) != "tests")
        return;
    const std::vector<std::string> items = CTestEnvironment(dir.substr(0, up), name);
    if (items.empty()) {
        std::fprintf(stderr, "%s: started outside CTest and its environment was not found in the build; run it "
                             "with ctest -R '^%s$' (see README.md)\n",
                     name.c_str(), name.c_str());
        return;
    }
    for (const std::string& item : items) {
        const std::size_t eq = item.find('=');
        ::setenv(item.substr(0, eq).c_str(), item.substr(eq + 1).c_str(), 1);
    }
}

// A test that runs past its deadline (VESTORA_TEST_DEADLINE seconds, 180
// unless set; 0 for none) has hung: no CTest entry takes half that long on
// two busy cores. Rather than hold its entry until CTest's own deadline and
// end without a word (the tests run with --gtest_brief=1), the program names
// the test, prints every thread's stack (gdb, when it is installed) and
// aborts. What the alarm's handler uses is made before the test starts.
struct TestDeadlineState {
    char said[1024];
    std::size_t saidLength = 0;
    char pid[16];
    const char* gdb[12];
    unsigned seconds = 0;
};
TestDeadlineState g_deadline;

void TestDeadlinePassed(int)
{
    (void)!::write(2, g_deadline.said, g_deadline.saidLength);
    // gdb may attach to this process where ptrace is kept to one's own
    // children (Yama's default).
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    const pid_t gdb = ::fork();
    if (gdb == 0) {
        ::dup2(2, 1);
        ::execv(g_deadline.gdb[0], const_cast<char* const*>(g_deadline.gdb));
        ::_exit(127);
    }
    if (gdb > 0)
        ::waitpid(gdb, nullptr, 0);
    ::signal(SIGABRT, SIG_DFL);
    ::abort();
}

class TestDeadline : public testing::EmptyTestEventListener {
public:
    explicit TestDeadline(unsigned seconds)
    {
        g_deadline.seconds = seconds;
        std::snprintf(g_deadline.pid, sizeof g_deadline.pid, "%d", static_cast<int>(::getpid()));
        // gdb stopped after a minute, should it hang too.
        const char* args[] = {"/usr/bin/timeout", "60", "gdb", "-nx", "-batch", "-p", g_deadline.pid,
                              "-ex", "thread apply all bt", nullptr};
        std::copy(std::begin(args), std::end(args), g_deadline.gdb);
        struct sigaction action {};
        action.sa_handler = &TestDeadlinePassed;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGALRM, &action, nullptr);
    }
    void OnTestStart(const testing::TestInfo& test) override
    {
        const int n = std::snprintf(g_deadline.said, sizeof g_deadline.said,
                                    "\n%s.%s has run for %u s, past the test's deadline (VESTORA_TEST_DEADLINE): "
                                    "the stacks of the program's threads follow, then the program aborts.\n",
                                    test.test_suite_name(), test.name(), g_deadline.seconds);
        g_deadline.saidLength = n < 0 ? 0 : std::min(static_cast<std::size_t>(n), sizeof g_deadline.said - 1);
        ::alarm(g_deadline.seconds);
    }
    void OnTestEnd(const testing::TestInfo&) override { ::alarm(0); }
};

// The heap keeps large freed blocks from the start, as the program's does
// (its main sets it first thing), and so do the programs the tests start (the
// program, the word processor that reads its reports: a start of the latter
// took three times as long without): the tests take and free large blocks
// again and again (pictures of up to 144 MB), and a block mapped anew costs
// a page fault for each of its pages. A setting of the caller's own for
// the started programs is left as it is.
void KeepLargeBlocksFromTheStart()
{
    KeepLargeBlocksForReuse();
    const std::string tunables = "glibc.malloc.mmap_threshold=" + std::to_string(kOwnMappingBlockSize) +
                                 ":glibc.malloc.trim_threshold=" + std::to_string(kKeptFreeHeapSize);
    ::setenv("GLIBC_TUNABLES", tunables.c_str(), 0);
}

unsigned TestDeadlineSeconds()
{
    const char* set = std::getenv("VESTORA_TEST_DEADLINE");
    if (!set || !*set)
        return 180;
    char* end = nullptr;
    const unsigned long seconds = std::strtoul(set, &end, 10);
    return *end == '\0' && seconds < 100000 ? static_cast<unsigned>(seconds) : 180;
}

}  // namespace

}  // namespace vestora_test

int main(int argc, char** argv)
{
    std::printf("Running main() from TestMain.cpp\n");
    vestora_test::KeepLargeBlocksFromTheStart();
    testing::InitGoogleTest(&argc, argv);
    if (const unsigned seconds = vestora_test::TestDeadlineSeconds())
        testing::UnitTest::GetInstance()->listeners().Append(new vestora_test::TestDeadline(seconds));
    for (void (*run)() : vestora_test::startSteps())
        run();
    return RUN_ALL_TESTS();
}
