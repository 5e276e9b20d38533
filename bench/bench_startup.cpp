// Start-up time: from the process start until the main window is shown and
// the message loop idles, with default options in empty folders, against a
// bare Qt window (a program of its own, linked with Qt alone: bench/bare)
// started the same way, in alternating pairs so that the machine's load
// weighs on both alike. The aim is 1.3 times the bare window's time
// (BM_StartBesideBareWindow: its time is the program's start, its counter
// `ratio` the median over the pairs of the program's time over the time of
// the window started beside it, each start held against its neighbour in
// the machine's state of that moment: the ratio of the sums, `sum_ratio`,
// moved with a few starts slowed by what else ran, 3.92 times in a busy
// run). The median stands at 1.55 to 1.75 on two quiet cores (1.8 to 1.9
// before the start stopped loading every image plug-in and reading its icon
// through one, and before the program's relative relocations were packed;
// 2.0 to 2.4 before the transfer library, the network information and the
// font list left the main thread's start). The crypto, the XML, the JPEG,
// the TIFF, the zip and the database library are loaded at their first use,
// and the style file and the lexicon are checked beside the start of the
// toolkit and the main window's building. The goal below fails a start
// grown by a third over a busy run's figure, and no busy run by chance.
//
// Offscreen by default; VESTORA_BENCH_QPA=xcb (with DISPLAY) measures both on
// a real display.
//
// The program reports "END" on its status channel when start-up is done; it
// is idle once it answers a hand-over (taken on the main thread's message
// loop, after the main window is shown).  The bare window sends its datagram
// from the first pass of its event loop after showing.
// goal: BM_StartBesideBareWindow ratio under 2.5
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/win/UserChannels.h"

namespace bench_startup {
namespace {

using std::chrono_literals::operator""s;

struct World {
    World()
    {
        char base[] = "/tmp/vestora-bench-XXXXXX";
        root = mkdtemp(base);
        for (const char* d : {"/data", "/config", "/tmp", "/run"})
            mkdir((root + d).c_str(), 0700);
    }
    ~World()
    {
        std::string cmd = "rm -rf '" + root + "'";
        (void)!std::system(cmd.c_str());
    }
    void Enter() const
    {
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("TMPDIR", (root + "/tmp").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
        // Offscreen unless a platform is asked for (VESTORA_BENCH_QPA=xcb
        // with DISPLAY: the start on a real display).
        const char* platform = std::getenv("VESTORA_BENCH_QPA");
        setenv("QT_QPA_PLATFORM", platform && *platform ? platform : "offscreen", 1);
    }
    std::string root;
};

std::string ProgramPath()
{
    const char* dir = std::getenv("VESTORA_PROGRAM_DIR");
    return std::string(dir ? dir : VESTORA_BENCH_PROGRAM_DIR) + "/Vestora";
}

void WaitGone(pid_t pid)
{
    for (int i = 0; i < 500; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// One start: until the program answers a hand-over; false when it did not.
bool StartToIdle(platform::StatusReceiver& receiver, pid_t& pid)
{
    pid = fork();
    if (pid == 0) {
        std::string exe = ProgramPath();
        char* argv[] = {exe.data(), nullptr};
        execv(exe.c_str(), argv);
        _exit(127);
    }
    bool ended = false;
    while (auto text = receiver.Receive(60s))
        if (*text == "END") {
            ended = true;
            break;
        }
    // Idle: the message loop answers an (empty) hand-over.
    platform::InstanceChannel probe;
    platform::InstanceChannel::Role role;
    return ended && probe.Acquire(ProgramPath(), role) == 0 && probe.Send("", 30s) == 0;
}

using Clock = std::chrono::steady_clock;

// One start of the bare window: the seconds until its datagram came (then it
// is waited for), or a negative number when none did.
double BareWindowToIdle(platform::StatusReceiver& receiver, const std::string& statusPath)
{
    std::string exe = VESTORA_BENCH_BARE_WINDOW;
    std::string status = statusPath;
    char* argv[] = {exe.data(), status.data(), nullptr};
    const Clock::time_point t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv);
        _exit(127);
    }
    const bool came = receiver.Receive(60s) == std::optional<std::string>("END");
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    WaitGone(pid);
    return came ? seconds : -1;
}

void BM_StartBesideBareWindow(benchmark::State& state)
{
    World world;
    world.Enter();
    platform::StatusReceiver receiver;
    receiver.Bind();
    const std::string statusPath = platform::StatusChannelPath();
    // The first start of a new installation creates the data folder, the
    // registry store and the options; the runs measured are the starts of
    // every day after it.  Both programs are read once before (the disk
    // cache).
    pid_t pid = 0;
    if (!StartToIdle(receiver, pid) || BareWindowToIdle(receiver, statusPath) < 0)
        state.SkipWithError("the program or the bare window did not come up");
    kill(pid, SIGTERM);
    WaitGone(pid);
    double program = 0, bare = 0;
    std::int64_t pairs = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        double programSeconds = 0, bareSeconds = 0;
        for (int turn = 0; turn < 2; ++turn) {
            // Even pairs start the bare window first, odd ones the program.
            const bool programNow = (turn == 0) == (pairs % 2 == 1);
            if (programNow) {
                const Clock::time_point t0 = Clock::now();
                if (!StartToIdle(receiver, pid))
                    state.SkipWithError("the program did not come up");
                programSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
                kill(pid, SIGTERM);
                WaitGone(pid);
            } else if ((bareSeconds = BareWindowToIdle(receiver, statusPath)) < 0) {
                state.SkipWithError("the bare window did not come up");
            }
        }
        state.SetIterationTime(programSeconds);
        program += programSeconds;
        bare += bareSeconds;
        if (bareSeconds > 0)
            ratios.push_back(programSeconds / bareSeconds);
        ++pairs;
    }
    if (pairs > 0 && bare > 0 && !ratios.empty()) {
        state.counters["program_ms"] = 1000 * program / static_cast<double>(pairs);
        state.counters["bare_ms"] = 1000 * bare / static_cast<double>(pairs);
        state.counters["sum_ratio"] = program / bare;
        std::sort(ratios.begin(), ratios.end());
        const std::size_t n = ratios.size();
        state.counters["ratio"] = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    }
}
// Its ratio is over ten pairs started in turn, a start cold by its nature:
// one repetition, whatever the guard asks.
BENCHMARK(BM_StartBesideBareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10)->Repetitions(1);

}  // namespace
}  // namespace bench_startup
