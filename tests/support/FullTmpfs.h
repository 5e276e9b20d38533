// A folder on a disk that is full: a small file system in memory (tmpfs)
// mounted over it for the life of the object, filled up to its last block,
// so that every write there fails with ENOSPC as on a real full disk.
// Mounting needs the rights CI runs with (root); Mounted() tells whether it
// was done, and a test asserts it.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace vestora_test {

class FullTmpfs {
public:
    explicit FullTmpfs(const std::string& folder) : m_folder(folder)
    {
        std::filesystem::create_directories(folder);
        m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0700") == 0;
        if (!m_mounted)
            return;
        // Filled to the last byte: a file as large as the disk takes.
        const int fd = ::open((folder + "/.plny-disk").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        static const char block[4096] = {};
        while (::write(fd, block, sizeof block) > 0) {
        }
        while (::write(fd, block, 1) > 0) {
        }
        ::close(fd);
    }
    ~FullTmpfs()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    FullTmpfs(const FullTmpfs&) = delete;
    FullTmpfs& operator=(const FullTmpfs&) = delete;
    bool Mounted() const { return m_mounted; }

private:
    std::string m_folder;
    bool m_mounted = false;
};

}  // namespace vestora_test
