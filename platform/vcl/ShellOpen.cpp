#include "platform/vcl/ShellOpen.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/vcl/Loops.h"
#include "platform/win/Codepage.h"

extern char** environ;

namespace {

TShellOpenHandler& Handler()
{
    static TShellOpenHandler h;
    return h;
}

TShellPrintHandler& PrintHandler()
{
    static TShellPrintHandler h;
    return h;
}

// Starts the program (found on PATH) with its one argument and reaps it on
// a thread of its own when it ends.
bool SpawnDetached(const char* program, const std::string& argument)
{
    pid_t pid = 0;
    const char* argv[] = {program, argument.c_str(), nullptr};
    if (posix_spawnp(&pid, program, nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

// How long the opener's answer is waited for (ms). xdg-open hands the file
// to the desktop's program and ends at once; where it runs the program
// itself and stays until it ends, the opening counts as done, unless it
// ends later saying it failed (it tried every browser it knows first).
int g_answerWait = 5000;

// Looks, on the main thread, for the late answer of an opener that was
// still at work when the wait ended, and runs the caller's report when the
// answer is a failure.
void WatchLateAnswer(std::shared_ptr<std::atomic<int>> answer, std::function<void()> failed)
{
    if (!failed || !QCoreApplication::instance()) return;
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, failed] {
        const int code = answer->load();
        if (code < 0) return;
        timer->stop();
        timer->deleteLater();
        if (code > 0) failed();
    });
    timer->start();
}

// Starts the opener with its one argument and waits for its exit status,
// the windows taking their input meanwhile: xdg-open ends with 3 when no
// program opens the type and with 4 when the opening failed. True when it
// ended with 0 or is still running at the end of the wait; it is reaped on
// a thread of its own whenever it ends.
bool SpawnAndWaitForAnswer(const char* program, const std::string& argument, std::function<void()> failedLater)
{
    pid_t pid = 0;
    const char* argv[] = {program, argument.c_str(), nullptr};
    if (posix_spawnp(&pid, program, nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
    // -1 while running, then the exit status (128 + signal for a signal).
    auto answer = std::make_shared<std::atomic<int>>(-1);
    std::thread([pid, answer] {
        int status = 0;
        pid_t r;
        while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (r != pid)
            answer->store(0);
        else if (WIFEXITED(status))
            answer->store(WEXITSTATUS(status));
        else
            answer->store(128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0));
    }).detach();
    // Only a wait: nothing of the program is half done under it, so the
    // windows take their input (the user types on while the desktop starts
    // its program), and the program's end cancels it as any other wait (the
    // opening then counts as done, as when the opener runs on).
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_answerWait);
    vcl::TWaitScope waiting(nullptr);
    while (answer->load() < 0 && std::chrono::steady_clock::now() < until && !waiting.Cancelled()) {
        if (QCoreApplication::instance())
            waiting.Serve();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const int code = answer->load();
    // A wait the program's end cancelled reports nothing later.
    if (code < 0 && !waiting.Cancelled()) WatchLateAnswer(answer, std::move(failedLater));
    return code <= 0;
}

}  // namespace

bool ShellOpen(const AnsiString& Address, std::function<void()> FailedLater)
{
    if (Address.IsEmpty()) return false;
    if (Handler()) return Handler()(Address);
    return SpawnAndWaitForAnswer("xdg-open", Cp1250ToUtf8(Address.str()), std::move(FailedLater));
}

int SetShellOpenAnswerWait(int Milliseconds)
{
    const int previous = g_answerWait;
    g_answerWait = Milliseconds;
    return previous;
}

TShellOpenHandler SetShellOpenHandler(TShellOpenHandler handler)
{
    TShellOpenHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

bool ShellPrint(const AnsiString& Path)
{
    // An absolute path never starts with "-", so lp can not take it for an
    // option.
    if (Path.IsEmpty() || Path.c_str()[0] != '/') return false;
    if (PrintHandler()) return PrintHandler()(Path);
    return SpawnDetached("lp", Cp1250ToUtf8(Path.str()));
}

TShellPrintHandler SetShellPrintHandler(TShellPrintHandler handler)
{
    TShellPrintHandler previous = std::move(PrintHandler());
    PrintHandler() = std::move(handler);
    return previous;
}
