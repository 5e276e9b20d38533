// For tests of what happens while a file is being written (a slow disk, a
// network share): a call made on the writing thread, with the native path of
// the file, right before the contents of each file written beside its place
// and renamed into it are written (WriteFileAtomic, WriteFileThrough,
// WriteFileMovingOldToBackup, WriteFileBeside). A test acts there as a user
// acts while the program writes. The program sets none.
#pragma once

#include <functional>
#include <string>

namespace platform {

using FileWriteHook = std::function<void(const std::string& path)>;
// Sets the hook (none: nothing is called) and answers the one it replaces.
FileWriteHook SetFileWriteHook(FileWriteHook hook);
// Calls the hook, if any, for the file.
void BeforeFileWrite(const std::string& path);

}  // namespace platform
