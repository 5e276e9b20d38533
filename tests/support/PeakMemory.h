// The most memory a call takes: the growth of the process's resident set
// at its peak while the call runs (the peak is reset first through
// /proc/self/clear_refs).
#pragma once

#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace vestora_test {

// The resident set and its peak in kilobytes, read together (two reads
// would see a page the second read's own buffer takes); -1 where missing.
inline void ResidentKb(long& resident, long& peak)
{
    resident = peak = -1;
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) resident = std::strtol(line.c_str() + 6, nullptr, 10);
        if (line.rfind("VmHWM:", 0) == 0) peak = std::strtol(line.c_str() + 6, nullptr, 10);
    }
}

// The bytes at p count as read by code the compiler cannot see: the writes
// before it are made and the memory is taken, at every optimisation level
// (an allocation written and freed unread may otherwise be left out
// whole).
inline void KeepWritten(const void* p)
{
    asm volatile("" : : "r"(p) : "memory");
}

// Bytes the resident set grew by at its peak during the call; -1 when the
// peak could not be reset.
template <class F>
long long PeakGrowth(F&& call)
{
    // Free memory the heap keeps (the tests keep large freed blocks, as the
    // program does) goes back to the system first: a call that takes such
    // memory again must make the resident set grow as memory never taken.
    ::malloc_trim(0);
    // Another thread of the test program that gives memory back between the
    // reset and the reading leaves the peak above the resident set: the
    // reset is made again (a busy machine's run once found it so).
    long before = -1, peak = -1;
    for (int attempt = 0; attempt < 50; ++attempt) {
        {
            std::ofstream reset("/proc/self/clear_refs");
            reset << "5";
        }
        ResidentKb(before, peak);
        if (before < 0 || peak == before)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (before < 0 || peak != before) return -1;
    call();
    long after = -1;
    ResidentKb(after, peak);
    return (static_cast<long long>(peak) - before) * 1024;
}

}  // namespace vestora_test
