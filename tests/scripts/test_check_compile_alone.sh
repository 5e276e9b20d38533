#!/usr/bin/env bash
# The check that files of the units compile on their own
# (scripts/check-compile-alone.py), on a small git tree configured with the
# project's own unit build (cmake/Vestora.cmake): a file that uses what only
# the file before it in its unit includes fails it once a change touches it
# (committed on a branch off main, or not yet committed, or brought to main
# by its last commit), and with --all; an untouched one is not compiled; a
# touched header has the files that include it compiled; a file that
# includes what it uses passes; a touched header has the files compiled that
# include it through other headers, two includes away, and, once the tree is
# built, through a header named by a macro (the compiler's record).
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$here/scripts/check-compile-alone.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
g() { git -C "$tree" -c user.name=Test -c user.email=test@example.com "$@" >/dev/null 2>&1; }

tree="$work/tree"
mkdir -p "$tree/lib" "$tree/cmake"
cp "$here/cmake/Vestora.cmake" "$tree/cmake/"
cat > "$tree/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(Tree CXX)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(VESTORA_UNITY_BATCH 8)
include(cmake/Vestora.cmake)
vestora_library(lib lib)
CMAKE
printf '#pragma once\n#include <string>\ninline std::string Name() { return "name"; }\n' > "$tree/lib/Name.h"
printf '#pragma once\ninline int Two() { return 2; }\n' > "$tree/lib/Two.h"
printf '#include "lib/Name.h"\n#include "lib/Two.h"\nint A() { return static_cast<int>(Name().size()) + Two(); }\n' \
  > "$tree/lib/A.cpp"
printf 'int B() { return 1; }\n' > "$tree/lib/B.cpp"
printf 'int C() { return 3; }\n' > "$tree/lib/C.cpp"
# D.cpp reads Low.h two includes away (through Mid.h); E.cpp reads it
# through Hidden.h, which names it by a macro.
printf '#pragma once\ninline int Low() { return 1; }\n' > "$tree/lib/Low.h"
printf '#pragma once\n#include "lib/Low.h"\ninline int Mid() { return Low(); }\n' > "$tree/lib/Mid.h"
printf '#include "lib/Mid.h"\nint D() { return Mid(); }\n' > "$tree/lib/D.cpp"
printf '#pragma once\n#define LOW_HEADER "lib/Low.h"\n#include LOW_HEADER\ninline int Hidden() { return Low() + 1; }\n' \
  > "$tree/lib/Hidden.h"
printf '#include "lib/Hidden.h"\nint E() { return Hidden(); }\n' > "$tree/lib/E.cpp"
printf 'build/\n' > "$tree/.gitignore"
g init -b main && g add -A && g commit -m base || fail "the tree's repository cannot be made"
if ! cmake -S "$tree" -B "$tree/build" -G Ninja >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  fail "the small tree does not configure"
fi
# What only A.cpp, the file before it in its unit, includes.
needs_name='int B() { return static_cast<int>(Name().size()); }'

run() {  # expected-exit what [args...]
  local want="$1" what="$2"; shift 2
  out="$(cd "$tree" && python3 "$check" --root "$tree" --build "$tree/build" --jobs 2 "$@" 2>&1)"; rc=$?
  [ $rc -eq "$want" ] || fail "$what: exit $rc ($want expected), output: $out"
}

printf 'int C() { return 4; }\n' > "$tree/lib/C.cpp"
g commit -am "C"
g checkout -b change
run 0 "a branch at main's tip: main's last commit"
grep -qF "1 files" <<<"$out" || fail "main's last commit is not what is compiled (C.cpp): $out"

printf '%s\n' "$needs_name" > "$tree/lib/B.cpp"
run 1 "an uncommitted file that lacks an include"
grep -qF "lib/B.cpp does not compile on its own" <<<"$out" || fail "the uncommitted file is not named: $out"
grep -qF "lib/C.cpp" <<<"$out" && fail "an untouched file is compiled: $out"

g commit -am "B uses the name"
run 1 "a committed change on a branch off main"
grep -qF "lib/B.cpp does not compile on its own" <<<"$out" || fail "the committed file is not named: $out"
run 1 "--all" --all
grep -qF "1 of 5 files" <<<"$out" || fail "--all does not compile every file: $out"
run 1 "the file named" lib/B.cpp

# Brought to main by its last commit (a merge or a commit of main itself).
g checkout main && g merge --ff-only change
run 1 "main's last commit"
grep -qF "lib/B.cpp does not compile on its own" <<<"$out" || fail "main's last change is not named: $out"

printf '#include "lib/Name.h"\n%s\n' "$needs_name" > "$tree/lib/B.cpp"
g commit -am "B includes what it uses"
run 0 "a touched file that includes what it uses"
grep -qF "1 files" <<<"$out" || fail "the touched file is not the one compiled: $out"

# A touched header: the files that include it are compiled.
printf '#pragma once\ninline int Two() { return 1 + 1; }\n' > "$tree/lib/Two.h"
g commit -am "Two"
run 0 "a touched header"
grep -qF "1 files" <<<"$out" || fail "the header's includer is not compiled (A.cpp): $out"

# The base named: B.cpp and the header's includer.
run 0 "a named base" --base HEAD~3
grep -qF "2 files" <<<"$out" || fail "the named base does not count: $out"

# A touched header that uses what only A.cpp, first in the unit, includes:
# D.cpp reads it two includes away and does not compile on its own.
printf '#pragma once\ninline int Low() { return static_cast<int>(std::string("x").size()); }\n' > "$tree/lib/Low.h"
g commit -am "Low uses a string"
run 1 "a file two includes away from a touched header"
grep -qF "lib/D.cpp does not compile on its own" <<<"$out" || fail "D.cpp (Mid.h, then Low.h) is not compiled: $out"
grep -qF "lib/A.cpp" <<<"$out" && fail "a file that does not read the header is compiled: $out"

# Built, the compiler's record shows that the unit read Low.h: E.cpp, whose
# header names it by a macro, is compiled as well.
if ! cmake --build "$tree/build" >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  fail "the small tree does not build"
fi
run 1 "a header named by a macro, after a build"
grep -qF "lib/E.cpp does not compile on its own" <<<"$out" || fail "E.cpp (a macro's include) is not compiled: $out"
grep -qF "lib/D.cpp does not compile on its own" <<<"$out" || fail "D.cpp is not compiled after a build: $out"

[ $failures -eq 0 ] || exit 1
echo "compile-alone check: all cases passed"
