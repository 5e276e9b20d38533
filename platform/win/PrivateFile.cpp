// Owner-only files.
#include "platform/win/PrivateFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// The checks use the open descriptor, so the file examined is the file read. Content is empty for
// every status but Read.
PrivateFileStatus ReadPrivateFile(const std::string& path, std::string& content, std::size_t maxBytes)
{
    content.clear();
    // A symbolic link fails to open and counts as Unreadable. O_NONBLOCK keeps the open from
    // waiting on a pipe without a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? PrivateFileStatus::Missing : PrivateFileStatus::Unreadable;
    struct stat st {};
    PrivateFileStatus status = PrivateFileStatus::Read;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > maxBytes)
        status = PrivateFileStatus::Unreadable;
    else if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 || st.st_uid != ::geteuid())
        status = PrivateFileStatus::OpenToOthers;
    if (status == PrivateFileStatus::Read) {
        char buf[4096];
        while (true) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                status = PrivateFileStatus::Unreadable;
                break;
            }
            if (n == 0)
                break;
            content.append(buf, static_cast<std::size_t>(n));
            // The file may have grown since fstat, so the limit is checked again on what was
            // really read.
            if (content.size() > maxBytes) {
                status = PrivateFileStatus::Unreadable;
                break;
            }
        }
    }
    ::close(fd);
    if (status != PrivateFileStatus::Read)
        content.clear();
    return status;
}

// After a failed write a part of the bytes may already stand in the file.
bool AppendPrivateFile(const std::string& path, const std::string& bytes)
{
    int fd;
    do
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat st;
    // The mode is narrowed before the first byte is written, so the new bytes are never in a file
    // with the wider mode.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ((st.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0)) {
        ::close(fd);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only at close.
    return ::close(fd) == 0;
}

}  // namespace platform
