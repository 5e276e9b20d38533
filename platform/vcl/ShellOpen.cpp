#include "platform/vcl/ShellOpen.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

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

}  // namespace

bool ShellOpen(const AnsiString& Address)
{
    if (Address.IsEmpty()) return false;
    if (Handler()) return Handler()(Address);
    return SpawnDetached("xdg-open", Cp1250ToUtf8(Address.str()));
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
