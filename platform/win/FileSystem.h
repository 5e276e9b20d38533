// File-system services under the library's file utilities.
//
// Paths taken and returned here are native: UTF-8 with '/' separators, except
// where a function says it converts.  Functions that can fail return 0 on
// success or the errno value of the failure; SystemErrorText turns that value
// into the Czech message the program shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

// --- Texts and path forms -------------------------------------------------

// The message (code page 1250) for an errno value.
std::string SystemErrorText(int err);

// Case folding of one code page 1250 byte (ASCII and the letters with
// diacritics of the code page); file and key names compare through it.
unsigned char FoldCp1250(unsigned char c);

// True when the two code page 1250 texts are equal regardless of letter case.
bool EqualNoCase(std::string_view a, std::string_view b);

// The native form of a program path: code page 1250 to UTF-8, each '\' to
// '/'.  When the path does not exist as written, each of its leading
// components that does not exist is looked up among its folder's entries
// without regard to letter case, so "GRAPHICS/x.png" finds "Graphics/x.png".
std::string NativePath(std::string_view ansiPath);

// The program form of a native path: UTF-8 to code page 1250.
std::string AnsiPath(std::string_view nativePath);

// Matches a file name against a pattern of '*' (any run) and '?' (one
// character), without regard to letter case; both in code page 1250.  A
// pattern ending in ".*" also matches names without a dot ("*.*" matches all).
bool WildcardMatch(std::string_view pattern, std::string_view name);

// True when the text holds '*' or '?'.
bool HasWildcards(std::string_view text);

// --- Queries --------------------------------------------------------------

// The user this process runs as (its effective user id), which private
// folders carry in their names.
unsigned long CurrentUserId();

struct FileInfo {
  bool exists = false;
  bool isFolder = false;
  bool isLink = false;     // the entry itself is a symbolic link
  bool readOnly = false;   // the owner may not write it
  uint64_t size = 0;
  mode_t mode = 0;
  int64_t modifiedNs = 0;  // last change of the contents, nanoseconds since 1970
  uint64_t device = 0;     // the file system and the file's number in it:
  uint64_t inode = 0;      // one file under two paths has the same pair
};

// Facts about the entry at path; a symbolic link is described by its target
// unless noFollow is set.  exists is false when it cannot be examined.
FileInfo Examine(const std::string& path, bool noFollow = false);

// Whether both paths name one existing file (the same device and inode):
// one folder reached through a link, or a second name of a file.
bool SameFile(const std::string& a, const std::string& b);

bool PathExists(const std::string& path);
bool IsFolder(const std::string& path);

// One entry of a folder listing.
struct FolderEntry {
  std::string name;        // code page 1250
  bool isFolder = false;   // a real folder, not a link to one
  bool readOnly = false;
  bool hidden = false;     // the name starts with '.'
};

// Lists the entries of folder whose names match mask (code page 1250), "."
// and ".." left out, sorted by name.  Symbolic links are reported as files,
// never as folders, so a walk cannot leave the tree through one.  Returns
// ENOTDIR when the folder cannot be found and ENOENT when nothing (not even
// "." or "..") matches the mask.
int ListFolder(const std::string& folder, std::string_view mask,
               std::vector<FolderEntry>& entries);

// --- Changes --------------------------------------------------------------

// Copies a regular file with its permission bits and modification time.  The
// copy is written beside the target and renamed into place; without overwrite
// an existing target stays and EEXIST is returned.
int CopyFileTo(const std::string& source, const std::string& target, bool overwrite);

// Renames or moves a file; an existing target is not replaced (EEXIST).
// Across file systems the file is copied and the original deleted.
int MovePath(const std::string& source, const std::string& target);

// Deletes a file (or a symbolic link itself); folders are refused (EISDIR).
int DeleteFileAt(const std::string& path);

// Creates one folder; the parent must exist.
int MakeFolder(const std::string& path, mode_t mode = 0700);

// Creates the folder and every missing parent with the given mode.
int MakeFolders(const std::string& path, mode_t mode = 0700);

int SetMode(const std::string& path, mode_t mode);

// Removes from folder the copies "<name>.tmp<process>.<n>" that a save
// interrupted by a crash left behind: regular files of this user only,
// never through a link, and only where the process that wrote them has
// ended (or carried our number before this process started).  A save holds
// a lock on its copy until the copy is in place, which a network file
// system keeps for every computer of the folder: a copy somebody holds (the
// save of another computer's program, whose number means nothing here)
// stays.  So do the copies of a save that was cut short while it put its
// whole new content in place (the file it replaces had a second name
// already: its backup-to-be, or its backup): the next open of that file
// finishes the save (LeftSaveCopiesOf, FinishLeftSave).  Returns how many
// were removed.  A save removes those of its own file and of its backup by
// itself.
int RemoveLeftSaveCopies(const std::string& folder);

// The same for the copies of one file only, "<path>.tmp<process>.<n>",
// whatever they are.
int RemoveLeftSaveCopiesOf(const std::string& path);

// The copies "<path>.tmp<process>.<n>" of the saves of path that ended
// without putting them in place (the rules of RemoveLeftSaveCopies), the
// newest first.  Whether one is whole is for its reader to say.
std::vector<std::string> LeftSaveCopiesOf(const std::string& path);

// Whether `copy` (one of LeftSaveCopiesOf) is known to come from a save of
// path as path is now: a save that keeps a backup gives the file it
// replaces a second name beside the backup-to-be before it writes its
// copy, and that name (of the copy's process), or the backup being the
// file already, says so.  Without a backupPath nothing says so.
bool IsSaveCopyOf(const std::string& path, const std::string& copy, const std::string& backupPath);

// Finishes the save of path that left `copy` (one of LeftSaveCopiesOf,
// whole) as the save would have: with a backupPath, the file the copy
// replaces becomes the backup (a save that had done so already is not
// repeated) and the older backup the save had kept aside goes; then the
// copy takes path's place.  The copy is held meanwhile: while another
// program finishes it, EBUSY; once it is no longer there (finished
// already), its error, and nothing is touched.  Cut short again at any
// step, it can be finished again.  0, or the system's error (what was done
// stays done).
int FinishLeftSave(const std::string& path, const std::string& copy, const std::string& backupPath);

// Removes from the temporary folder the private folders
// "vestora-<process>-XXXXXX" of runs that ended without removing them (a
// killed run): folders of this user whose process has ended, with the
// regular files of this user in them; a folder holding anything else stays.
// Returns how many were removed.
int RemoveLeftPrivateFolders(const std::string& tempFolder);

// Makes sure path is a folder of this user alone: created 0700 (with any
// missing parents) when nothing is there; otherwise the entry itself (never
// a link's target) must be a real folder whose owner is this user, and
// rights of group and others are taken away.  0, or ENOTDIR when a file or a
// link stands there, EPERM when another user owns it, or the errno of the
// failure.
int MakePrivateFolder(const std::string& path);

// Moves the regular files of this user out of the folder from (a real
// folder of this user, never a link; otherwise nothing happens) into the
// folder to, never over a file there, and removes from when it is left
// empty. Answers the number of files moved.
int AdoptPrivateFolderFiles(const std::string& from, const std::string& to);

// Writes the whole file through a temporary file in the same folder that is
// flushed and renamed over path.  The new file gets mode as the umask allows
// (0644 for 0666 under umask 022), or keeps the permission bits of the file
// it replaces when keepMode is set.
int WriteFileAtomic(const std::string& path, const void* data, size_t size,
                    mode_t mode = 0666, bool keepMode = true);

// WriteFileAtomic for a writer that fills a file by its name (a PDF
// writer): write gets the path of a new empty file beside path, and once it
// answers true the file is flushed to the disk and renamed over path, so that
// path holds the old file or the whole new one, whenever the process ends.
// A writer that answers false (EIO) or throws leaves path as it was and its
// temporary file removed (a temporary a killed process left is removed by
// the next write of the same file).  Modes as WriteFileAtomic, whatever
// file the writer leaves at the name (one it wrote beside and renamed in
// too): a file written again keeps the bits it had.
int WriteFileThrough(const std::string& path, const std::function<bool(const std::string& temporary)>& write,
                     mode_t mode = 0666, bool keepMode = true);

// An output that takes its file's place only once it is accepted: the
// whole bytes written and flushed into a new file beside path, named as
// WriteFileAtomic names its temporary file (so that the next write of path
// removes it once this process has ended), with the mode WriteFileAtomic
// would give; path keeps what it held.  0 with the new file's name in
// written, or the system's error (then nothing is left beside path).
int WriteFileBeside(const std::string& path, const void* data, size_t size, std::string& written);

// Puts a file WriteFileBeside wrote in path's place, replacing what path
// held, and flushes the rename to the disk.  0, or the system's error (then
// both files are as they were).
int PlaceFileWrittenBeside(const std::string& written, const std::string& path);

// WriteFileAtomic for a document whose every save moves the old file to its
// backup: once the new contents are written whole beside the file, the file
// they replace becomes backupPath (a second name of the same bytes, or a
// copy where the file system has none), replacing an older backup, and then
// the new contents take the file's place; with backupOnlyWhenMissing only
// when there is no backup yet.  A save cut short at any step (killed, a
// crash) leaves the file whole and a whole backup of the generation before
// it.  A save that fails at any step leaves both the file and its backup as
// they were; a backup that cannot be made keeps the older one and the save
// goes on.  The file keeps its permission
// bits.  A backupPath that names the file itself (a backup saved under its
// own name) keeps no backup: the file gets the new contents.
int WriteFileMovingOldToBackup(const std::string& path, const void* data, size_t size,
                               const std::string& backupPath, bool backupOnlyWhenMissing);

// For tests of an interrupted save: called after each step of a save that
// keeps a backup (WriteFileMovingOldToBackup), numbered from 1, so that a
// test can end the process there as a crash would. Answers the hook it
// replaces; none: nothing is called.
using SaveStepHook = void (*)(int step);
SaveStepHook SetSaveStepHook(SaveStepHook hook);

// The backup step of a store that keeps its file as it was before the run
// changed it (the text and equipment stores, the options, the e-filing
// register, the profile pair): unless backedUp is set already, an existing
// file is copied over backupPath in one step (the copy is written beside
// and renamed in, so the older backup stays whole until the new one is
// complete) and backedUp is set.  0, or the system's error; on an error
// both files are as they were and backedUp stays clear.
int BackUpOncePerRun(const std::string& path, const std::string& backupPath, bool& backedUp);

// Writes a store's file (mode 0600, beside it and renamed in) after
// BackUpOncePerRun; a file that holds these bytes already is not written
// (written false) and its backup stays.  0, or the system's error; then
// the file and its backup are both as they were.
int WriteFileKeepingRunBackup(const std::string& path, const std::string& backupPath, const void* data,
                              size_t size, bool& backedUp, bool& written);

// Reads the whole file; EFBIG when it is larger than maxSize.
int ReadWholeFile(const std::string& path, std::vector<unsigned char>& data,
                  size_t maxSize);

// Whether the file exists and holds exactly these bytes (it is read no
// further than one byte past them).
bool FileHolds(const std::string& path, const void* data, size_t size);

// Reads the whole file with writing denied to others while it is read (an
// OFD read lock); EFBIG when it is larger than maxSize, EAGAIN when another
// holds a write lock.
int ReadWholeFileLocked(const std::string& path, std::string& data, size_t maxSize);

// Takes an open-file-description lock of the type (F_RDLCK, F_WRLCK) on the
// whole open file without waiting: 0, EAGAIN while another holds a lock
// that conflicts, or the errno of a file system that keeps no locks.  Every
// record lock of the program (a document's, a run's lock file) is taken
// here.
int LockWholeFile(int fd, short type);

// Tests: the record lock taken on an open file (0, EAGAIN, or the
// system's error); null restores the system's. Answers the previous one.
using RecordLockFunction = int (*)(int fd, short type);
RecordLockFunction SetRecordLockFunction(RecordLockFunction lock);

// Whether the name in the folder open as dirFd (AT_FDCWD: a path as it
// stands) still names the open file fd; a link is not followed.  A file
// removed, or replaced under its name, after it was opened is not.
bool StillNamed(int dirFd, const char* name, int fd);

// Whether this user may write the file or folder (for a folder: create and
// delete files in it).
bool CanWrite(const std::string& path);
// Whether a new file can be made in the folder: one is made there and
// removed at once, not flushed (so that asking costs no disk write), which
// a read-only mount or an immutable folder refuses whoever the user is.
bool FolderTakesNewFiles(const std::string& folder);

// --- Disks ----------------------------------------------------------------

// The mount point standing for a drive letter: "C" is the root file system;
// other letters stand for nothing (empty result).
std::string DriveRoot(char letter);

// Total and free bytes (free for this user) of the file system holding path.
int DiskSpace(const std::string& path, uint64_t& total, uint64_t& free);

}  // namespace platform
