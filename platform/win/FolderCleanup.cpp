/*
 * Walks the tree depth first. EmptyFolderTree opens the top folder and passes its descriptor to
 * EmptyAt, which unlinks entries and calls itself for sub-folders. One firstError is shared by all
 * levels, so a later failure never replaces an earlier one.
 */
#include "platform/win/FolderCleanup.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Bounds the recursion, as each level keeps a descriptor open. The top is depth 0, so a folder at
// depth 128 is still emptied but its sub-folders give ELOOP.
constexpr int kMaxDepth = 128;

// Takes over dirFd: closedir closes it, or close when fdopendir fails.
void EmptyAt(int dirFd, int depth, int& firstError)
{
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        if (!firstError)
            firstError = errno;
        ::close(dirFd);
        return;
    }
    while (struct dirent* e = ::readdir(dir)) {
        const char* name = e->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // An entry already gone counts as deleted.
            if (errno != ENOENT && !firstError)
                firstError = errno;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (depth >= kMaxDepth) {
                if (!firstError)
                    firstError = ELOOP;
                continue;
            }
            int sub = ::openat(::dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) {
                if (!firstError)
                    firstError = errno;
                continue;
            }
            EmptyAt(sub, depth + 1, firstError);
            continue;
        }
        if (::unlinkat(::dirfd(dir), name, 0) != 0 && errno != ENOENT && !firstError)
            firstError = errno;
    }
    ::closedir(dir);
}

}  // namespace

int EmptyFolderTree(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // A plain file at the path also yields 0 and stays.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
    int firstError = 0;
    EmptyAt(fd, 0, firstError);
    return firstError;
}

}  // namespace platform
