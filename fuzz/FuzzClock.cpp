// The clock of the fuzz targets, in whole seconds: one fixed moment
// (1 January 2026, 00:00 UTC). libxml2 seeds the hashing of its name
// dictionaries from it, which decides when they grow and so where
// everything after them is allocated (and the code under test compares
// addresses), and the readers compare dates with today's: a run must not
// depend on when it ran. libFuzzer's own timing (its time limits, its
// speed) reads the system clock, which stays as it is.
#include <ctime>

extern "C" std::time_t time(std::time_t* out)
{
    const std::time_t fixed = 1767225600;
    if (out)
        *out = fixed;
    return fixed;
}
