// "xdg-email" started with an argument vector.
#include "platform/net/MailProgram.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace net {

int RunMailProgram(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    std::string program = "xdg-email";
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-email", nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> MailProgramArguments(const std::string& to, const std::string& cc,
                                              const std::string& subject, const std::string& body,
                                              const std::vector<std::string>& attachments)
{
    std::vector<std::string> a;
    // Options first, so that a recipient beginning with "-" is never read as
    // one; "--" is not understood by every version, so such a recipient is
    // dropped instead.
    if (!cc.empty() && cc[0] != '-') {
        a.push_back("--cc");
        a.push_back(cc);
    }
    if (!subject.empty()) {
        a.push_back("--subject");
        a.push_back(subject);
    }
    a.push_back("--body");
    a.push_back(body);
    for (const std::string& f : attachments) {
        a.push_back("--attach");
        a.push_back(f);
    }
    if (!to.empty() && to[0] != '-')
        a.push_back(to);
    return a;
}

}  // namespace net
