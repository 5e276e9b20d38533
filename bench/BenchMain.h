// Benchmarks a file registers when its program starts, after the library
// has read the command line: those whose runs are found at run time (the
// building kinds each decree's review type offers, say). A registration
// runs only when the program's filter may select its benchmark, so that
// what it sets up never weighs on the benchmarks of another file of the
// same program.
#pragma once

namespace benchsupport {

// Registers the benchmark called name (its runs "name/...") through
// registration, at the program's start. Returns true (for a static
// initialiser).
bool RegisterAtStart(const char* name, void (*registration)());

}  // namespace benchsupport
