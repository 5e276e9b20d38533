#!/usr/bin/env bash
# The unit-name check: on a small tree whose files keep their private names
# and macros to themselves it passes; two files of one library or test
# program with the same private name, a private name that a header of the
# group shares, and a macro left defined each fail it, named with their
# places; names of different groups, members and overloads in one file do
# not; the repository itself passes.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$here/scripts/check-unit-names.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

tree="$work/tree"
mkdir -p "$tree/lib" "$tree/other" "$tree/tests/lib" "$tree/tests/support"
cat > "$tree/CMakeLists.txt" <<'CMAKE'
vestora_library(lib   lib   DEPS x)
vestora_library(other other)
  vestora_tests(lib   lib)
CMAKE
cat > "$tree/lib/A.cpp" <<'CPP'
namespace {
int helperA(int x) { return x; }
int helperA(double x) { return 1; }   // an overload in its own file
struct RowA { int text; };
}
static int countA = 0;
#define LOCAL_A 1
int UseA() { return helperA(LOCAL_A) + countA; }
#undef LOCAL_A
CPP
cat > "$tree/lib/B.cpp" <<'CPP'
namespace {
struct RowB { int text; };            // a member of the same name is no clash
enum class ModeB { text };
}
int UseB() { return 0; }
CPP
# Another library may use the same private names.
cat > "$tree/other/C.cpp" <<'CPP'
namespace { int helperA(int x) { return x; } }
CPP
printf 'namespace shared { int Shared(int); }\n' > "$tree/lib/Shared.h"
printf 'namespace vestora_test { struct Boxes {}; }\n' > "$tree/tests/support/Boxes.h"
printf 'namespace { int TestHelper() { return 1; } }\nTEST(A, B) {}\n' > "$tree/tests/lib/test_a.cpp"
printf 'TEST(A, C) {}\n' > "$tree/tests/lib/test_b.cpp"

out="$(python3 "$check" --root "$tree" 2>&1)"; rc=$?
[ $rc -eq 0 ] || fail "a tree that keeps the rule: exit $rc, output: $out"

run_fault() {  # file text expected...
  local file="$1" text="$2"; shift 2
  printf '%s\n' "$text" > "$tree/$file"
  out="$(python3 "$check" --root "$tree" 2>&1)"; rc=$?
  [ $rc -eq 1 ] || fail "$text in $file: exit $rc (1 expected), output: $out"
  for want in "$@"; do
    grep -qF -- "$want" <<<"$out" || fail "$text in $file: '$want' is not said: $out"
  done
  rm -f "$tree/$file"
}
run_fault lib/D.cpp 'namespace { int helperA(const char* s) { return 0; } }' \
  "lib: file-private 'helperA' is defined by more than one file: lib/A.cpp:2, lib/D.cpp:1"
run_fault lib/D.cpp 'static int countA = 2;' "file-private 'countA'" lib/A.cpp:6 lib/D.cpp:1
run_fault lib/D.cpp 'namespace { class RowA {}; }' "file-private 'RowA'"
run_fault lib/D.cpp 'namespace { enum Plain { helperA }; }' "file-private 'helperA'"
run_fault lib/D.cpp 'namespace { using RowB = int; }' "file-private 'RowB'"
run_fault lib/D.cpp 'namespace { constexpr int Shared = 1; }' \
  "file-private 'Shared' at lib/D.cpp:1 has the name of a shared declaration at lib/Shared.h:1"
run_fault tests/lib/test_c.cpp 'namespace { struct Boxes {}; }' \
  "test_lib: file-private 'Boxes' at tests/lib/test_c.cpp:1 has the name of a shared declaration at tests/support/Boxes.h:1"
run_fault tests/lib/test_c.cpp 'namespace { int TestHelper() { return 2; } }' "test_lib: file-private 'TestHelper'"
run_fault lib/D.cpp '#define KIND(x) x
int k = KIND(1);' "lib/D.cpp:1 leaves the macro 'KIND' defined at its end"

out="$(python3 "$check" --root "$here" 2>&1)"; rc=$?
[ $rc -eq 0 ] || fail "the repository: exit $rc, output: $out"

[ $failures -eq 0 ] || exit 1
echo "unit-name check: all cases passed"
