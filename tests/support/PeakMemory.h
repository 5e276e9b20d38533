// The most memory a call takes: the growth of the process's resident set
// at its peak while the call runs (the peak is reset first through
// /proc/self/clear_refs).
#pragma once

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

// How far, in kilobytes, the peak a reset sets may stand above the resident
// set read beside it with nothing moved. The kernel counts a process's
// resident pages per processor and adds a processor's count to the total
// only once it reaches a batch (the larger of 32 and twice the processors
// online), in either direction; the reset sets the peak to that total,
// while VmRSS adds up the processors' counts exactly. A thread that gave
// pages back on another processor leaves the total above the exact count
// until that processor's count reaches the batch, which can be never while
// the thread sleeps: up to a batch less one page per processor for each of
// the three counts (anonymous, file and shared-memory pages).
inline long CounterLagKb()
{
    const long online = std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN));
    const long processors = std::max(online, ::sysconf(_SC_NPROCESSORS_CONF));
    const long batch = std::max(32L, 2 * online);
    const long pageKb = std::max(1L, ::sysconf(_SC_PAGESIZE) / 1024);
    return 3 * processors * (batch - 1) * pageKb;
}

// Bytes the resident set grew by at its peak during the call, from the
// resident set before it (within the counts' lag, CounterLagKb, of the
// call's own peak); -1 when the peak could not be reset.
template <class F>
long long PeakGrowth(F&& call)
{
    // Free memory the heap keeps (the tests keep large freed blocks, as the
    // program does) goes back to the system first: a call that takes such
    // memory again must make the resident set grow as memory never taken.
    ::malloc_trim(0);
    // The reset peak stands above the resident set by the counts' lag, or
    // by more where another thread of the test program gave memory back
    // between the reset and the reading: then the reset is made again.
    const long lag = CounterLagKb();
    long before = -1, peak = -1;
    for (int attempt = 0; attempt < 50; ++attempt) {
        {
            std::ofstream reset("/proc/self/clear_refs");
            reset << "5";
        }
        ResidentKb(before, peak);
        if (before < 0 || (peak >= before && peak - before <= lag))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (before < 0 || peak < before || peak - before > lag) {
        std::fprintf(stderr, "peak %ld kB, resident set %ld kB after the reset\n", peak, before);
        return -1;
    }
    call();
    long after = -1;
    ResidentKb(after, peak);
    return (static_cast<long long>(peak) - before) * 1024;
}

}  // namespace vestora_test
