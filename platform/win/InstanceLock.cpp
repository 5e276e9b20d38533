#include "platform/win/InstanceLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/win/Codepage.h"
#include "platform/win/FileSystem.h"

namespace platform {

namespace {

std::atomic<RecordLockFunction> g_lockFunction{nullptr};
std::atomic<bool> g_said{false};

int lockFile(int fd, short type)
{
    RecordLockFunction f = g_lockFunction.load();
    return f ? f(fd, type) : LockWholeFile(fd, type);
}

// The file system keeps no record locks.
bool noRecordLocks(int err) { return err == ENOLCK || err == ENOSYS || err == EOPNOTSUPP; }

void sayByProcess(const std::string& path)
{
    if (g_said.exchange(true))
        return;
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    const std::string line = "Vestora: " +
                             Cp1250ToUtf8("souborový systém složky ") + folder +
                             Cp1250ToUtf8(" neudržuje zámky záznamů (ENOLCK); běh programu, "
                                          "jemuž patří kopie pro obnovení, se pozná podle čísla jeho procesu.\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// The process number written in the file (0: none).
long writtenProcess(int fd)
{
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return 0;
    long pid = 0;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9' && pid < 100000000; ++i)
        pid = pid * 10 + (text[i] - '0');
    return pid;
}

bool processAlive(long pid)
{
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace

RecordLockFunction SetRecordLockFunction(RecordLockFunction lock) { return g_lockFunction.exchange(lock); }

HeldLock::~HeldLock() { Release(false); }

HeldLock::HeldLock(HeldLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_byProcess(std::exchange(other.m_byProcess, false)),
      m_path(std::move(other.m_path))
{
}

HeldLock& HeldLock::operator=(HeldLock&& other) noexcept
{
    if (this != &other) {
        Release(false);
        m_fd = std::exchange(other.m_fd, -1);
        m_byProcess = std::exchange(other.m_byProcess, false);
        m_path = std::move(other.m_path);
    }
    return *this;
}

// Without record locks: the file is the holder's when no process of the
// number written in it runs (or it holds none); this process's number goes
// in.
int HeldLock::holdByProcess(int fd, const std::string& path, bool created)
{
    if (!created) {
        const long pid = writtenProcess(fd);
        if (pid == static_cast<long>(::getpid()) || processAlive(pid))
            return EAGAIN;
    }
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%ld\n", static_cast<long>(::getpid()));
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text, static_cast<size_t>(n), 0) != n)
        return errno ? errno : EIO;
    sayByProcess(path);
    m_fd = fd;
    m_byProcess = true;
    m_path = path;
    return 0;
}

int HeldLock::Create(const std::string& path)
{
    Release(false);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int err = lockFile(fd, F_WRLCK);
    if (noRecordLocks(err))
        err = holdByProcess(fd, path, true);
    else if (!err) {
        m_fd = fd;
        m_path = path;
    }
    if (err) {
        ::close(fd);
        ::unlink(path.c_str());
    }
    return err;
}

int HeldLock::Take(const std::string& path)
{
    Release(false);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        const bool created = fd >= 0;
        const int opened = created ? fd : ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (opened < 0) {
            if (errno == ENOENT)
                continue;  // removed between the two opens
            return errno;
        }
        struct stat st;
        if (::fstat(opened, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(opened);
            return EINVAL;
        }
        int err = lockFile(opened, F_WRLCK);
        if (noRecordLocks(err)) {
            err = holdByProcess(opened, path, created);
            if (err) {
                ::close(opened);
                // A file made only to be looked at is not left behind.
                if (created)
                    ::unlink(path.c_str());
                return err;
            }
            return 0;
        }
        if (err) {
            ::close(opened);
            return err;
        }
        // The holder before may have removed the file between the open and
        // the lock: a lock on a file nobody finds any more says nothing.
        if (platform::StillNamed(AT_FDCWD, path.c_str(), opened)) {
            m_fd = opened;
            m_path = path;
            return 0;
        }
        ::close(opened);
    }
    return EAGAIN;
}

bool HeldLock::StillNamed() const { return m_fd >= 0 && platform::StillNamed(AT_FDCWD, m_path.c_str(), m_fd); }

void HeldLock::Release(bool removeFile)
{
    if (m_fd < 0)
        return;
    if (removeFile)
        ::unlink(m_path.c_str());
    ::close(m_fd);
    m_fd = -1;
    m_byProcess = false;
    m_path.clear();
}

}  // namespace platform
