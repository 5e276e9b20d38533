#include "platform/win/InstanceLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "platform/win/Codepage.h"
#include "platform/win/FileSystem.h"

namespace platform {

namespace {

std::atomic<bool> g_said{false};

int lockFile(int fd, short type) { return LockWholeFile(fd, type); }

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

// A small file of the process table, read whole; empty when it cannot be.
std::string procText(const std::string& path)
{
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0 || text.size() > 65536)
            break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

// When the process started, nanoseconds since 1970; -1 when unknown.
std::int64_t processStart(long pid)
{
    const std::string stat = procText("/proc/" + std::to_string(pid) + "/stat");
    // "pid (name) state ppid ...": the name may hold anything, the fields
    // after its last ')' do not; the start is the 20th of them, in clock
    // ticks since the computer started.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    size_t at = close + 1;
    unsigned long long ticks = 0;
    for (int field = 0; field < 20; ++field) {
        while (at < stat.size() && stat[at] == ' ')
            ++at;
        const size_t end = stat.find(' ', at);
        if (end == std::string::npos)
            return -1;
        if (field == 19) {
            for (size_t i = at; i < end; ++i) {
                if (stat[i] < '0' || stat[i] > '9' || ticks > 1000000000000000ULL)
                    return -1;
                ticks = ticks * 10 + static_cast<unsigned>(stat[i] - '0');
            }
        }
        at = end;
    }
    const std::string all = procText("/proc/stat");
    const size_t b = all.find("\nbtime ");
    const long hz = ::sysconf(_SC_CLK_TCK);
    if (b == std::string::npos || hz <= 0)
        return -1;
    long long boot = 0;
    for (size_t i = b + 7; i < all.size() && all[i] >= '0' && all[i] <= '9' && boot < 100000000000LL; ++i)
        boot = boot * 10 + (all[i] - '0');
    return static_cast<std::int64_t>(boot) * 1000000000 +
           static_cast<std::int64_t>(ticks / static_cast<unsigned long long>(hz)) * 1000000000 +
           static_cast<std::int64_t>(ticks % static_cast<unsigned long long>(hz)) * 1000000000 / hz;
}

}  // namespace

bool ProcessRanAt(long pid, std::int64_t whenNs)
{
    if (!processAlive(pid))
        return false;
    const std::int64_t start = processStart(pid);
    // The boot time is counted in whole seconds.
    return start < 0 || start <= whenNs + 2000000000LL;
}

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
        // The holder wrote its number when it took the file: a process that
        // started only after that has merely been given the same number.
        struct stat st;
        const std::int64_t written = ::fstat(fd, &st) == 0
                                         ? static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec
                                         : INT64_MAX - 4000000000LL;
        if (pid == static_cast<long>(::getpid()) || ProcessRanAt(pid, written))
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
