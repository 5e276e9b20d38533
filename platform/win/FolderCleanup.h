// Emptying a folder tree without leaving it: every file in the folder and in
// its sub-folders is deleted, the folders stay.  Symbolic links are deleted
// themselves and never followed, and every step works relative to an open
// folder, so a link swapped in during the walk cannot lead outside.
#pragma once

#include <string>

namespace platform {

// 0 when every file went (or the folder does not exist); otherwise the errno
// value of the first failure, after trying all the other files.
int EmptyFolderTree(const std::string& folder);

}  // namespace platform
