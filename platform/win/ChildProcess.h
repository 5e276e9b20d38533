// Child programs started by absolute path with an argument vector (never
// through a shell), and their exit status polled without blocking.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Starts the program at path (absolute) with argv[0] = path followed by args,
// the caller's environment and current folder.  The process id, or -1 when
// it could not be started (a relative path is refused).
int SpawnProgram(const std::string& path, const std::vector<std::string>& args = {});

enum class ChildState { Running, Exited, Unknown };
// Whether the child still runs; once it has ended, exitCode holds its exit
// code (-1 for a signal) and the child is reaped.  Unknown for no such child.
ChildState PollChild(int pid, int& exitCode);

// Sets the file's mode to rwx for the owner alone (for a downloaded
// installer); false when that fails.
bool MakeExecutableForOwner(const std::string& path);

}  // namespace platform
