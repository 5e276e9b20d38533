// Start-up time: from the process start until the main window is shown and
// the message loop idles, with default options in empty folders; against a
// bare Qt window measured the same way.
//
// The program reports "END" on its status channel when start-up is done; it
// is idle once it answers a hand-over (taken on the main thread's message
// loop, after the main window is shown).  The bare window sends its datagram
// from the first pass of its event loop after showing.
// goal: BM_VestoraStartToIdle under 1 s
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/win/UserChannels.h"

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
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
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

void BM_VestoraStartToIdle(benchmark::State& state)
{
    World world;
    world.Enter();
    platform::StatusReceiver receiver;
    receiver.Bind();
    // The first start of a new installation creates the data folder, the
    // registry store and the options; the runs measured are the starts of
    // every day after it.
    pid_t pid = 0;
    if (!StartToIdle(receiver, pid))
        state.SkipWithError("the program did not come up");
    kill(pid, SIGTERM);
    WaitGone(pid);
    for (auto _ : state) {
        if (!StartToIdle(receiver, pid))
            state.SkipWithError("the program did not come up");
        state.PauseTiming();
        kill(pid, SIGTERM);
        WaitGone(pid);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_VestoraStartToIdle)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BareQtWindowStartToIdle(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        World world;
        world.Enter();
        platform::StatusReceiver receiver;
        receiver.Bind();
        state.ResumeTiming();

        pid_t pid = fork();
        if (pid == 0) {
            int argc = 1;
            char name[] = "bare";
            char* argv[] = {name, nullptr};
            QApplication app(argc, argv);
            QWidget window;
            window.resize(1000, 700);
            window.show();
            QTimer::singleShot(0, [] {
                platform::StatusSender sender;
                sender.Open();
                sender.Send("END");
            });
            QTimer::singleShot(50, [&] { app.quit(); });
            app.exec();
            _exit(0);
        }
        if (!receiver.Receive(60s))
            state.SkipWithError("the window did not come up");
        state.PauseTiming();
        WaitGone(pid);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareQtWindowStartToIdle)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
