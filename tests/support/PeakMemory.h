// The most memory a call takes: the growth of the process's resident set
// at its peak while the call runs (the peak is reset first through
// /proc/self/clear_refs).
#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace vestora_test {

// Kilobytes of a line of /proc/self/status ("VmHWM:", "VmRSS:"); -1 when
// there is none.
inline long StatusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
    return -1;
}

// Bytes the resident set grew by at its peak during the call; -1 when the
// peak could not be reset.
template <class F>
long long PeakGrowth(F&& call)
{
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
    }
    const long before = StatusKb("VmRSS:");
    if (before < 0 || StatusKb("VmHWM:") != before) return -1;
    call();
    return (static_cast<long long>(StatusKb("VmHWM:")) - before) * 1024;
}

}  // namespace vestora_test
