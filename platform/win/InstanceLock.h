// A lock file that tells whether the run of the program that holds it is
// still alive: an open-file-description write lock on it, taken without
// waiting and kept while the object lives. The system releases it when the
// process ends, however it ends; a program started from this one does not
// inherit it.
//
// Where the file system keeps no record locks (ENOLCK, as on a network
// share without its lock service), the file holds the number of the
// holder's process instead, and a holder counts as alive while a process of
// that number runs here. The run says so once on its error output.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/FileSystem.h"

namespace platform {

class HeldLock {
public:
    HeldLock() = default;
    ~HeldLock();
    HeldLock(HeldLock&& other) noexcept;
    HeldLock& operator=(HeldLock&& other) noexcept;
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    // Creates the file at the native path (mode 0600), which must not exist
    // yet, and locks it: 0, or the system's error (EEXIST when the name is
    // taken).
    int Create(const std::string& path);
    // Opens the file (creating it when it is missing, never through a
    // link) and locks it: 0, EAGAIN while another holds the lock, or the
    // system's error. A file removed or replaced meanwhile is opened again.
    int Take(const std::string& path);
    bool Held() const { return m_fd >= 0; }
    // Whether the lock is held and its path still names the file locked
    // (a cleaner of the temporary folder may have removed or replaced it).
    bool StillNamed() const;
    // Whether the holder is known by its process number, the file system
    // keeping no record locks.
    bool ByProcess() const { return m_byProcess; }
    const std::string& Path() const { return m_path; }
    // Lets the lock go; with `removeFile` the file is removed first, while
    // the lock still keeps others off.
    void Release(bool removeFile);

private:
    int holdByProcess(int fd, const std::string& path, bool created);

    int m_fd = -1;
    bool m_byProcess = false;
    std::string m_path;
};

// Whether a process of the number runs on this computer and had already
// started at the time whenNs (nanoseconds since 1970, with a few seconds'
// slack): a process started later cannot have written what was written
// then, and only took over the number of one that ended. Where the start
// of a process cannot be read the number alone counts.
bool ProcessRanAt(long pid, std::int64_t whenNs);

// Tests replace the record lock with platform::SetRecordLockFunction
// (FileSystem.h).

}  // namespace platform
