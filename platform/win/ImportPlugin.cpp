// Loading import plug-ins.
#include "platform/win/ImportPlugin.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <map>
#include <mutex>
#include <utility>
#include <cstdlib>
#include <memory>
#include <string>

namespace platform {

namespace {

PluginRefusal trusted(const struct stat& st)
{
    if (st.st_uid != 0 && st.st_uid != getuid())
        return PluginRefusal::Ownership;
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return PluginRefusal::Writable;
    return PluginRefusal::None;
}

// A folder above the plug-in's own: as trusted as that one, except that a
// shared folder with the sticky bit (/tmp) lets no one else rename or remove
// what is ours inside it.
PluginRefusal trustedAncestor(const struct stat& st)
{
    if (st.st_uid != 0 && st.st_uid != getuid())
        return PluginRefusal::Ownership;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
        return PluginRefusal::Writable;
    return PluginRefusal::None;
}

struct TFd {
    int fd = -1;
    ~TFd()
    {
        if (fd >= 0)
            close(fd);
    }
};

VestoraImportSS refuse(PluginRefusal reason, PluginRefusal* why)
{
    if (why)
        *why = reason;
    return nullptr;
}

}  // namespace

VestoraImportSS LoadImportPlugin(const std::string& nativePath, PluginRefusal* why)
{
    if (why)
        *why = PluginRefusal::None;
    if (nativePath.empty() || nativePath[0] != '/')
        return refuse(PluginRefusal::RelativePath, why);
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(nativePath.c_str(), nullptr), &std::free);
    if (!resolved)
        return refuse(PluginRefusal::NotFound, why);
    const std::string file = resolved.get();
    // The file is opened once and everything is checked on what was opened;
    // the loader then reads that very file through its descriptor, so a file
    // put in its place after the checks is never loaded.
    TFd opened;
    opened.fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (opened.fd < 0 || fstat(opened.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return refuse(PluginRefusal::NotFound, why);
    if (PluginRefusal r = trusted(st); r != PluginRefusal::None)
        return refuse(r, why);
    // The folder holding it, then every folder up to the root: anyone who
    // could rename one of them could put another library at the path.
    std::string folder = file.substr(0, file.find_last_of('/') == 0 ? 1 : file.find_last_of('/'));
    for (bool own = true;; own = false) {
        struct stat dir {};
        if (stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
            return refuse(PluginRefusal::NotFound, why);
        if (PluginRefusal r = own ? trusted(dir) : trustedAncestor(dir); r != PluginRefusal::None)
            return refuse(r, why);
        if (folder == "/")
            break;
        const std::size_t slash = folder.find_last_of('/');
        folder = slash == 0 ? std::string("/") : folder.substr(0, slash);
    }
    // The loader knows a loaded library by the name it was opened under and
    // would answer an earlier plug-in loaded through the same descriptor
    // number: a number that named another file is not used again.
    static std::mutex namesLock;
    static std::map<int, std::pair<dev_t, ino_t>> named;
    std::lock_guard<std::mutex> lock(namesLock);
    TFd moved;
    int number = opened.fd;
    for (int tries = 0;; ++tries) {
        const auto it = named.find(number);
        if (it == named.end() || it->second == std::make_pair(st.st_dev, st.st_ino))
            break;
        if (tries >= 1024)
            return refuse(PluginRefusal::NotLoadable, why);
        const int next = fcntl(opened.fd, F_DUPFD_CLOEXEC, number + 1);
        if (next < 0)
            return refuse(PluginRefusal::NotLoadable, why);
        if (moved.fd >= 0)
            close(moved.fd);
        moved.fd = next;
        number = next;
    }
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(number);
    void* library = dlopen(byDescriptor.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return refuse(PluginRefusal::NotLoadable, why);
    named[number] = {st.st_dev, st.st_ino};
    void* entry = dlsym(library, "ImportSS");
    if (!entry) {
        dlclose(library);
        return refuse(PluginRefusal::NoEntry, why);
    }
    // Kept loaded: a later import from the same plug-in finds it loaded.
    return reinterpret_cast<VestoraImportSS>(entry);
}

}  // namespace platform
