#include "platform/win/InstanceLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/win/FileSystem.h"

namespace platform {

HeldLock::~HeldLock() { Release(false); }

HeldLock::HeldLock(HeldLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

HeldLock& HeldLock::operator=(HeldLock&& other) noexcept
{
    if (this != &other) {
        Release(false);
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

int HeldLock::Create(const std::string& path)
{
    Release(false);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    const int err = LockWholeFile(fd, F_WRLCK);
    if (err) {
        ::close(fd);
        ::unlink(path.c_str());
        return err;
    }
    m_fd = fd;
    m_path = path;
    return 0;
}

int HeldLock::Take(const std::string& path)
{
    Release(false);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno;
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return EINVAL;
        }
        const int err = LockWholeFile(fd, F_WRLCK);
        if (err) {
            ::close(fd);
            return err;
        }
        // The holder before may have removed the file between the open and
        // the lock: a lock on a file nobody finds any more says nothing.
        if (StillNamed(AT_FDCWD, path.c_str(), fd)) {
            m_fd = fd;
            m_path = path;
            return 0;
        }
        ::close(fd);
    }
    return EAGAIN;
}

void HeldLock::Release(bool removeFile)
{
    if (m_fd < 0)
        return;
    if (removeFile)
        ::unlink(m_path.c_str());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

}  // namespace platform
