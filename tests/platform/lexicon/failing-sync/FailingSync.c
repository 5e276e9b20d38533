/* Loaded ahead of a program (LD_PRELOAD), makes its flushes to the disk fail
   as a disk does that reports a lost write only when the data is put on it
   (a full disk under delayed allocation, a quota, a failing device): fsync
   and fdatasync answer EIO for regular files when VESTORA_FAILING_SYNC is
   "file", for folders when it is "folder"; everything else is flushed. */
#define _GNU_SOURCE
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

static int fails(int fd)
{
    const char* what = getenv("VESTORA_FAILING_SYNC");
    struct stat st;
    if (!what || fstat(fd, &st) != 0)
        return 0;
    return (S_ISREG(st.st_mode) && strcmp(what, "file") == 0) ||
           (S_ISDIR(st.st_mode) && strcmp(what, "folder") == 0);
}

int fsync(int fd)
{
    if (fails(fd)) {
        errno = EIO;
        return -1;
    }
    return (int)syscall(SYS_fsync, fd);
}

int fdatasync(int fd)
{
    if (fails(fd)) {
        errno = EIO;
        return -1;
    }
    return (int)syscall(SYS_fdatasync, fd);
}
