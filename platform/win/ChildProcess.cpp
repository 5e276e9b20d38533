/*
 * Starts child programs with posix_spawn and returns their process id, which the caller passes to
 * PollChild until it reports an end; no state is kept here.
 */
#include "platform/win/ChildProcess.h"

#include <cerrno>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

int SpawnProgram(const std::string& path, const std::vector<std::string>& args)
{
    if (path.empty() || path[0] != '/')
        return -1;
    std::vector<std::string> copy;
    copy.push_back(path);
    copy.insert(copy.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken only once copy is complete, since a growing vector would move its
    // strings.
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return static_cast<int>(pid);
}

ChildState PollChild(int pid, int& exitCode)
{
    // waitpid reads -1 as any child and 0 as the process group, so SpawnProgram's failure value
    // must not reach it.
    if (pid <= 0)
        return ChildState::Unknown;
    int status = 0;
    pid_t r;
    do
        r = ::waitpid(pid, &status, WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == 0)
        return ChildState::Running;
    if (r < 0)
        return ChildState::Unknown;
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ChildState::Exited;
}

bool MakeExecutableForOwner(const std::string& path) { return ::chmod(path.c_str(), 0700) == 0; }

}  // namespace platform
