// Loading import plug-ins.
#include "platform/win/ImportPlugin.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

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
    struct stat st {};
    if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return refuse(PluginRefusal::NotFound, why);
    if (PluginRefusal r = trusted(st); r != PluginRefusal::None)
        return refuse(r, why);
    const std::string folder = file.substr(0, file.find_last_of('/') == 0 ? 1 : file.find_last_of('/'));
    struct stat dir {};
    if (stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        return refuse(PluginRefusal::NotFound, why);
    if (PluginRefusal r = trusted(dir); r != PluginRefusal::None)
        return refuse(r, why);
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return refuse(PluginRefusal::NotLoadable, why);
    void* entry = dlsym(library, "ImportSS");
    if (!entry) {
        dlclose(library);
        return refuse(PluginRefusal::NoEntry, why);
    }
    // Kept loaded: a later import from the same plug-in finds it loaded.
    return reinterpret_cast<VestoraImportSS>(entry);
}

}  // namespace platform
