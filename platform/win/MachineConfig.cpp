/*
 * Walks the colon-separated folder list from left to right and returns the first regular
 * machine.ini it meets, so an earlier folder hides a later one.
 */
#include "platform/win/MachineConfig.h"

#include <cstdlib>
#include <sys/stat.h>

namespace platform {

std::string MachineConfigFile()
{
    const char* v = std::getenv("XDG_CONFIG_DIRS");
    std::string dirs = v && *v ? v : "/etc/xdg";
    size_t start = 0;
    // The <= admits an empty last entry, which is then skipped; end + 1 ends the loop.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        start = end + 1;
        // Only absolute folders count, as the XDG rules say.
        if (dir.empty() || dir[0] != '/')
            continue;
        while (dir.size() > 1 && dir.back() == '/')
            dir.pop_back();
        const std::string file = dir + "/Tarnel-KVD/machine.ini";
        struct stat st;
        if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return file;
    }
    return std::string();
}

}  // namespace platform
