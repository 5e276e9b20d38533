// File steps shared by the user stores that keep a ".bak" beside their file
// and set a damaged one aside as ".err". Paths are code page 1250; a failure
// raises EKaException with the system's Czech message.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastring.h"

namespace storefiles {

// A file step that failed: the system's Czech message, and the system's
// error number to tell a full disk by.
class EStoreFileError : public EKaException {
public:
    EStoreFileError(int error, const char* file = __builtin_FILE(), int line = __builtin_LINE());
    int Error() const { return m_error; }

private:
    int m_error;
};
// Whether the exception is a file step that failed for want of room (a
// full disk, or the user's quota used up).
bool IsDiskFull(const std::exception& e);
// Raises the file step's failure when error is not 0.
void CheckFileStep(int error);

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
// Writes a store's file as WriteWhole does, when it does not hold these
// bytes already (false: nothing written). The first write of a run that
// changes the file copies it over backup first, in one step, and sets
// backedUp; later writes of the run leave the backup as it is, so that it
// keeps the file as it was before the run changed it. A file that cannot be
// written (a full disk) raises, and the file and its backup are both as
// they were.
bool WriteKeepingRunBackup(const TKaString& path, const TKaString& backup, const void* data, std::size_t size,
                           bool& backedUp);
// A store file left in the program folder by an older installation
// ("<stem>.dat" and "<stem>.bak") moves to the data folder; when the data
// folder has its own file, the program folder's copies stay where they are.
// One that cannot be moved (a program folder this user cannot change) is
// copied, and stays.
void MoveFromProgramFolder(const TKaString& programDir, const TKaString& dataDir, const char* stem);
// Sets a damaged "<stem>.dat" of the data folder aside as "<stem>.err"
// (replacing an older one) and puts a copy of "<stem>.bak" in its place
// when there is one.
void SetAsideForBackup(const TKaString& dataDir, const char* stem);
// Whether both paths name one file: the program folder and the data folder
// may be one folder reached under two paths (a link).
bool SameFile(const TKaString& a, const TKaString& b);
// A store left in the program folder that was taken over (or found
// unreadable) once but had to stay where it is: noted in the data folder's
// "<stem>-prevzaty.txt" by the file's identity (device, inode, size, time of
// its last change), so that later starts leave it alone until it changes.
bool TakenOverBefore(const TKaString& dataDir, const char* stem, const TKaString& programFile);
void NoteTakenOver(const TKaString& dataDir, const char* stem, const TKaString& programFile);
// The message of a caught exception.
TKaString MessageOf(const std::exception& e);

}  // namespace storefiles
