// How the program's heap treats large freed blocks.
#pragma once

#include <malloc.h>

#include <cstddef>

// A block of this size or larger gets a mapping of its own, handed back to
// the system when freed.
constexpr std::size_t kOwnMappingBlockSize = std::size_t{256} << 20;
// Free memory at the top of the heap up to this size stays with the heap.
constexpr std::size_t kKeptFreeHeapSize = std::size_t{512} << 20;

// Keeps large freed blocks (a document's snapshot of some megabytes, a
// photo's picture) in the heap for the next allocation instead of handing
// them back to the system: a snapshot made again every few minutes then
// reuses memory that is already mapped, where a block mapped anew costs a
// page fault for every page it touches. The program sets it first thing in
// its main, the tests' and the benchmarks' mains alike, so that the first
// photo edited after the start runs as fast as the later ones. Best effort;
// once is enough.
inline void KeepLargeBlocksForReuse() {
  static const bool kept = [] {
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingBlockSize));
    ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreeHeapSize));
    return true;
  }();
  (void)kept;
}
