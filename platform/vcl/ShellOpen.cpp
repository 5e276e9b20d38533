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

// Starts the opener and reaps it on a thread of its own when it ends.
bool SpawnDetached(const std::string& address)
{
    pid_t pid = 0;
    const char* argv[] = {"xdg-open", address.c_str(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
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
    return SpawnDetached(Cp1250ToUtf8(Address.str()));
}

TShellOpenHandler SetShellOpenHandler(TShellOpenHandler handler)
{
    TShellOpenHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}
