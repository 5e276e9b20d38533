// The user's own mail program, reached through "xdg-email".
#pragma once

#include <string>
#include <vector>

namespace net {

// Runs "xdg-email" (looked up on PATH) with the arguments as one argument
// vector, never through a shell, and waits for it.  Answers its exit code,
// or -1 when it could not be started or did not exit normally.
int RunMailProgram(const std::vector<std::string>& args);

// The argument vector for a message: --cc, --subject, --body and one
// --attach per file, then the recipient.  Empty parts are left out.
std::vector<std::string> MailProgramArguments(const std::string& to, const std::string& cc,
                                              const std::string& subject, const std::string& body,
                                              const std::vector<std::string>& attachments);

}  // namespace net
