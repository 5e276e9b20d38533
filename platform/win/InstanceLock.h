// A lock file that tells whether the run of the program that holds it is
// still alive: an open-file-description write lock on it, taken without
// waiting and kept while the object lives. The system releases it when the
// process ends, however it ends; a program started from this one does not
// inherit it.
#pragma once

#include <string>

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
    const std::string& Path() const { return m_path; }
    // Lets the lock go; with `removeFile` the file is removed first, while
    // the lock still keeps others off.
    void Release(bool removeFile);

private:
    int m_fd = -1;
    std::string m_path;
};

}  // namespace platform
