// Zip archives over minizip.
#pragma once

#include <string>

namespace platform {

// Writes a new zip archive at zipPath (native path, replaced) holding one
// deflated entry of that name and content; false on any failure, and then
// no archive is left.
bool ZipSingleEntry(const std::string& zipPath, const char* entryName, const std::string& data);

}  // namespace platform
