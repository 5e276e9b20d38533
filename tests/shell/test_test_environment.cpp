// What every test program runs with, whether CTest starts it or a developer
// does by hand (support/TestMain.cpp): the offscreen display and the build's
// private data, configuration and temporary folders.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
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

// The kernel's running count of the process's resident set (the 24th field
// of /proc/self/stat), less the exact one (VmRSS), in pages.
long RunningCountAhead()
{
    long resident = -1, peak = -1;
    vestora_test::ResidentKb(resident, peak);
    std::ifstream in("/proc/self/stat");
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos || resident < 0) return 0;
    const char* field = line.c_str() + close + 2;  // the 3rd field
    for (int n = 3; n < 24; ++n) {
        field = std::strchr(field, ' ');
        if (!field) return 0;
        ++field;
    }
    return std::strtol(field, nullptr, 10) - resident / (::sysconf(_SC_PAGESIZE) / 1024);
}

// A mapping of `pages` pages, each taken (written, or read where the
// mapping is read-only), unmapped when it ends.
struct TakenPages {
    long page = ::sysconf(_SC_PAGESIZE);
    long pages = 0;
    long given = 0;  // pages given back, from the start
    char* area = static_cast<char*>(MAP_FAILED);
    TakenPages(long count, int protection, int flags, int fd)
        : pages(count)
    {
        area = static_cast<char*>(::mmap(nullptr, pages * page, protection, flags, fd, 0));
        if (area == MAP_FAILED) return;
        volatile char sum = 0;
        for (long i = 0; i < pages; ++i) {
            if (protection & PROT_WRITE)
                area[i * page] = 1;
            else
                sum = sum + area[i * page];
        }
    }
    TakenPages(const TakenPages&) = delete;
    TakenPages& operator=(const TakenPages&) = delete;
    ~TakenPages()
    {
        if (area != MAP_FAILED) ::munmap(area, pages * page);
    }
    // Pages given back one at a time on this processor until the kernel's
    // count of their kind here has just gone to the total (the running
    // count then falls by a batch less one) and half a batch more have gone
    // since: the running count then stands half a batch above the exact one
    // for as long as nothing else is counted here.
    void LeaveHalfABatchBehind()
    {
        long ahead = RunningCountAhead();
        long batch = 0, since = 0;
        while (area != MAP_FAILED && given < pages) {
            ::madvise(area + given * page, page, MADV_DONTNEED);
            ++given;
            const long now = RunningCountAhead();
            if (batch == 0 && now < ahead)
                batch = ahead - now + 1;
            else if (batch > 0 && ++since == batch / 2)
                return;
            ahead = now;
        }
    }
};

// Pages given back one at a time leave the kernel's running count of the
// resident set (gathered per processor and kind of page in batches) above
// the exact one shown as VmRSS for as long as nothing else is counted
// there: the peak's reset takes the running count, so it stands above the
// resident set with no other thread at work (a two-core run of the test
// command found it so and gave up). The measure still resets there, and
// 32 MB written grow the peak by 32 MB.
TEST(TestHeap, APeakIsMeasuredWhileTheKernelsCountLagsBehindTheResidentSet)
{
    cpu_set_t allowed;
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    struct Restore {
        cpu_set_t& allowed;
        ~Restore() { ::sched_setaffinity(0, sizeof allowed, &allowed); }
    } restore{allowed};
    ::malloc_trim(0);
    // Anonymous, file and shared-memory pages, 16 MB each.
    constexpr long pages = 4096;
    TakenPages anonymous(pages, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1);
    const int exe = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(exe, 0);
    struct stat exeStat {};
    ASSERT_EQ(::fstat(exe, &exeStat), 0);
    TakenPages file(std::min<long>(pages, exeStat.st_size / ::sysconf(_SC_PAGESIZE)), PROT_READ, MAP_PRIVATE, exe);
    ::close(exe);
    const int memory = ::memfd_create("peak-lag", MFD_CLOEXEC);
    ASSERT_GE(memory, 0);
    ASSERT_EQ(::ftruncate(memory, pages * ::sysconf(_SC_PAGESIZE)), 0);
    TakenPages shared(pages, PROT_READ | PROT_WRITE, MAP_SHARED, memory);
    ::close(memory);
    ASSERT_NE(anonymous.area, MAP_FAILED);
    ASSERT_NE(file.area, MAP_FAILED);
    ASSERT_NE(shared.area, MAP_FAILED);
    // On every processor the test may run on, each kind of page.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
        for (TakenPages* kind : {&anonymous, &file, &shared}) kind->LeaveHalfABatchBehind();
    }
    const long ahead = RunningCountAhead();
    std::cout << "the running count stands " << ahead << " pages above the resident set\n";
    constexpr long long size = 32LL << 20;
    const long long peak = vestora_test::PeakGrowth([] {
        std::unique_ptr<char[]> block(new char[size]);
        std::memset(block.get(), 3, size);
        vestora_test::KeepWritten(block.get());
    });
    ASSERT_GE(peak, 0) << "the peak of the resident set could not be reset";
    EXPECT_GE(peak, size - (1LL << 20)) << "peak " << peak << " bytes";
    EXPECT_LE(peak, size + (1LL << 20)) << "peak " << peak << " bytes";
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
