// Files that hold secrets (accounts of outside services): read only when
// the file is a regular file of the user's own that no one else may read or
// write.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

enum class PrivateFileStatus {
    Read,         // content holds the file
    Missing,      // no such file
    OpenToOthers, // group or others may read or write it, or another user owns it
    Unreadable,   // not a regular file, too long, or a read error
};

// Reads the file at the native path, at most maxBytes.
PrivateFileStatus ReadPrivateFile(const std::string& path, std::string& content, std::size_t maxBytes = 65536);

// Appends bytes to the file at the native path, creating it readable and
// writable by its owner only (mode 0600); an existing file that others may
// read is narrowed to 0600 first.  False when it cannot be written.
bool AppendPrivateFile(const std::string& path, const std::string& bytes);

}  // namespace platform
