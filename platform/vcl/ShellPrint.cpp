/*
 * Checks the path, then gives it to the installed handler or to a spawned `lp`; the exit status of
 * `lp` is not looked at, so true means that it started, not that anything was printed.
 */
#include "platform/vcl/ShellPrint.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <thread>

#include "platform/win/Codepage.h"

extern char** environ;

namespace {

TShellPrintHandler& Handler()
{
    static TShellPrintHandler h;
    return h;
}

}  // namespace

bool ShellPrint(const AnsiString& Path)
{
    // An absolute path never starts with "-", so lp can not take it for an
    // option.
    if (Path.IsEmpty() || Path.c_str()[0] != '/') return false;
    if (Handler()) return Handler()(Path);
    const std::string file = Cp1250ToUtf8(Path.str());
    pid_t pid = 0;
    const char* argv[] = {"lp", file.c_str(), nullptr};
    if (posix_spawnp(&pid, "lp", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
    // Waiting for the child keeps it from staying a zombie, and the thread spares the caller the
    // wait.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

TShellPrintHandler SetShellPrintHandler(TShellPrintHandler handler)
{
    TShellPrintHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}
