// File steps shared by the user stores that keep a ".bak" beside their file
// and set a damaged one aside as ".err". Paths are code page 1250; a failure
// raises EKaException with the system's Czech message.
#pragma once

#include <exception>
#include <vector>

#include "Kalix/core/Kastring.h"

namespace storefiles {

bool Exists(const TKaString& path);
void DeleteIfPresent(const TKaString& path);
// Renames or moves a file; an existing target is an error.
void Move(const TKaString& from, const TKaString& to);
// Copies the file over the target.
void Copy(const TKaString& from, const TKaString& to);
// Writes the whole file beside the old one and renames it in (mode 0600).
void WriteWhole(const TKaString& path, const void* data, std::size_t size);
// Reads the whole file (at most 4 GB).
void ReadWhole(const TKaString& path, std::vector<unsigned char>& data);
// A store file left in the program folder by an older installation
// ("<stem>.dat" and "<stem>.bak") moves to the data folder; when the data
// folder has its own file, the program folder's copies stay where they are.
void MoveFromProgramFolder(const TKaString& programDir, const TKaString& dataDir, const char* stem);
// Sets a damaged "<stem>.dat" of the data folder aside as "<stem>.err"
// (replacing an older one) and puts "<stem>.bak" in its place when there
// is one.
void SetAsideForBackup(const TKaString& dataDir, const char* stem);
// The message of a caught exception.
TKaString MessageOf(const std::exception& e);

}  // namespace storefiles
