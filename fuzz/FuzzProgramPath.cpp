// The program's own path as the fuzz targets read it: one fixed name,
// wherever the build lies. The readers look for files in the program folder
// (the code books, the bank's tables) and name a review kept there from it,
// so the path's length decides the sizes of what they allocate, and so where
// everything after it falls (the code under test compares addresses). No
// target needs the program folder's files. Every other link is read as it
// is.
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

extern "C" ssize_t readlink(const char* path, char* buf, size_t size)
{
    if (path && std::strcmp(path, "/proc/self/exe") == 0) {
        static const char fixed[] = "/vestora-fuzz/program/fuzz-target";
        const size_t n = std::min(size, sizeof fixed - 1);
        std::memcpy(buf, fixed, n);
        return static_cast<ssize_t>(n);
    }
    return syscall(SYS_readlink, path, buf, size);
}
