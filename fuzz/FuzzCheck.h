// Invariants a fuzz target checks beyond memory safety, such as "what was
// read writes back to the same bytes". With VESTORA_FUZZ_STRICT=1 (what
// scripts/run-fuzz.sh sets unless told otherwise) a broken invariant aborts,
// so the input is kept as a crash; otherwise it is reported once on stderr
// and the run goes on.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

inline void FuzzInvariant(bool ok, const char* what) {
  if (ok) return;
  static const bool strict = [] {
    const char* v = std::getenv("VESTORA_FUZZ_STRICT");
    return v && *v && *v != '0';
  }();
  if (strict) std::abort();
  static std::set<std::string> reported;
  if (reported.insert(what).second) std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
}
