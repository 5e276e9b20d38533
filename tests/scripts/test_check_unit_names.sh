#!/usr/bin/env bash
# The unit-name check, which reads its groups from what CMake knows of the
# build: on a small tree configured with the project's own unit build
# (cmake/Vestora.cmake) whose files keep their private names, macros and
# using-directives to themselves it passes; two files of one library or
# test program with the same private name, a private name that a header of
# the group shares (also one the header only declares ahead: class X;), a
# macro left defined, a using-directive outside a function, a name brought
# in beside another file's own and one brought in beside a header's other
# entity of that name (declared ahead or defined, in the namespace brought
# into or one around it) each fail it, named with their places, also for a
# target declared in a file the top CMakeLists.txt includes; names of
# different groups, members, overloads in one file, one entity brought in by
# two files and one brought in that a header declares ahead, or beside a
# header's name of a namespace within, do not. A copy of the repository with
# a duplicate private function and a leaked macro put into Kalix/controls and
# into the bank's walk tests, a using-directive put into the shell and a
# class declared ahead in a shell header that a shell file brings in from
# the rich text editor, fails it, each named with its places; the
# repository itself (its build folder is the first argument) passes. Asked
# to read the build folder as configured, the check takes the code model
# the last configure wrote and runs neither CMake nor Ninja there.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$here/scripts/check-unit-names.py"
build="${1:-${VESTORA_BUILD_DIR:-$here/build}}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

tree="$work/tree"
mkdir -p "$tree/lib" "$tree/other" "$tree/more" "$tree/tests/lib" "$tree/tests/support" "$tree/cmake"
cp "$here/cmake/Vestora.cmake" "$tree/cmake/"
cat > "$tree/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(Tree CXX)
set(VESTORA_UNITY_BATCH 8)
set(VESTORA_TEST_UNITY_BATCH 16)
include(cmake/Vestora.cmake)
enable_testing()
find_package(GTest REQUIRED)
vestora_library(lib   lib   DEPS m)
vestora_library(other other)
  vestora_tests(lib   lib)
include(cmake/More.cmake)
CMAKE
# A library declared outside the top file.
printf 'vestora_library(more more)\n' > "$tree/cmake/More.cmake"
cat > "$tree/lib/A.cpp" <<'CPP'
#include "lib/Shared.h"
namespace {
int helperA(int x) { return x; }
int helperA(double x) { return 1; }   // an overload in its own file
struct RowA { int text; };
}
static int countA = 0;
#define LOCAL_A 1
int UseA() { using namespace shared; return helperA(LOCAL_A) + countA; }
#undef LOCAL_A
using shared::Shared;
CPP
cat > "$tree/lib/B.cpp" <<'CPP'
#include "lib/Shared.h"
namespace {
struct RowB { int text; };            // a member of the same name is no clash
enum class ModeB { text };
}
int UseB() { return 0; }
using shared::Shared;                 // the same entity as A brings in
using shared::Tool;                   // the same entity, named through another namespace
using edit::Pen;                      // a header declares it ahead; page::Pen lies within
namespace shared::inner { using shared::Box; }  // declared ahead, in a namespace around
CPP
# Another library may use the same private names.
cat > "$tree/other/C.cpp" <<'CPP'
namespace { int helperA(int x) { return x; } }
CPP
printf 'namespace { int MoreA() { return 1; } }\n' > "$tree/more/A.cpp"
printf 'namespace { int MoreB() { return 2; } }\n' > "$tree/more/B.cpp"
printf 'namespace tools { int Tool(int); }\nnamespace shared { int Shared(int); using tools::Tool; }\n' \
  > "$tree/lib/Shared.h"
# Classes, structs and enums declared ahead, which ctags does not report.
cat > "$tree/lib/Forward.h" <<'CPP'
class Ruler;
namespace edit { struct Pen; }
namespace page { struct Pen; }
namespace shared {
template <typename T> class Box;
enum class Mode : int;
}
CPP
printf 'namespace vestora_test { struct Boxes {}; }\nnamespace vestora_test { class Probe; }\n' \
  > "$tree/tests/support/Boxes.h"
printf 'int SupportFunction() { return 0; }\n' > "$tree/tests/support/Support.cpp"
printf 'namespace { int TestHelper() { return 1; } }\nTEST(A, B) {}\n' > "$tree/tests/lib/test_a.cpp"
printf 'TEST(A, C) {}\nusing tools::Tool;\n' > "$tree/tests/lib/test_b.cpp"

out="$(python3 "$check" --root "$tree" 2>&1)"; rc=$?
[ $rc -eq 2 ] && grep -qF "is not a configured build folder" <<<"$out" \
  || fail "a tree without a build: exit $rc (2 expected), output: $out"
if ! cmake -S "$tree" -B "$tree/build" -G Ninja >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  fail "the small tree does not configure"
fi

out="$(python3 "$check" --root "$tree" 2>&1)"; rc=$?
[ $rc -eq 0 ] || fail "a tree that keeps the rule: exit $rc, output: $out"

# As configured (the test command checks while it builds): the code model
# the last configure wrote is read as it stands, and neither CMake nor
# Ninja runs in the folder. A file added since is not in it; a folder
# configured without asking for the model has none to read.
printf 'namespace { int helperA(int x) { return x + 1; } }\n' > "$tree/lib/Added.cpp"
touch -d '2001-01-01' "$tree/build/build.ninja"
out="$(python3 "$check" --root "$tree" --as-configured 2>&1)"; rc=$?
[ $rc -eq 0 ] || fail "as configured, a file added since: exit $rc (0 expected), output: $out"
[ "$(stat -c %Y "$tree/build/build.ninja")" = "$(date -d '2001-01-01' +%s)" ] \
  || fail "as configured, the build folder was generated again"
rm "$tree/lib/Added.cpp"
if ! cmake -S "$tree" -B "$tree/unasked" -G Ninja >"$work/configure-unasked.log" 2>&1; then
  cat "$work/configure-unasked.log"
  fail "the small tree does not configure a second folder"
fi
out="$(python3 "$check" --root "$tree" --build "$tree/unasked" --as-configured 2>&1)"; rc=$?
[ $rc -eq 2 ] && grep -qF "CMake wrote no code model" <<<"$out" \
  || fail "as configured, a folder without the model: exit $rc (2 expected), output: $out"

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
  "lib: file-private 'helperA' is defined by more than one file: lib/A.cpp:3, lib/D.cpp:1"
run_fault lib/D.cpp 'static int countA = 2;' "file-private 'countA'" lib/A.cpp:7 lib/D.cpp:1
run_fault lib/D.cpp 'namespace { class RowA {}; }' "file-private 'RowA'"
run_fault lib/D.cpp 'namespace { enum Plain { helperA }; }' "file-private 'helperA'"
run_fault lib/D.cpp 'namespace { using RowB = int; }' "file-private 'RowB'"
run_fault lib/D.cpp 'namespace { constexpr int Shared = 1; }' \
  "file-private 'Shared' at lib/D.cpp:1 has the name of a shared declaration at lib/Shared.h:2"
run_fault tests/lib/test_c.cpp 'namespace { struct Boxes {}; }' \
  "test_lib: file-private 'Boxes' at tests/lib/test_c.cpp:1 has the name of a shared declaration at tests/support/Boxes.h:1"
run_fault tests/lib/test_c.cpp 'namespace { int TestHelper() { return 2; } }' "test_lib: file-private 'TestHelper'"
run_fault lib/D.cpp '#define KIND(x) x
int k = KIND(1);' "lib/D.cpp:1 leaves the macro 'KIND' defined at its end"
# The library of the included file.
run_fault more/C.cpp 'namespace { int MoreA() { return 3; } }' \
  "more: file-private 'MoreA' is defined by more than one file: more/A.cpp:1, more/C.cpp:1"
run_fault more/C.cpp '#define MORE 1' "more: more/C.cpp:1 leaves the macro 'MORE' defined at its end"
# Using-directives outside a function, in a file or in a header of a group.
run_fault lib/D.cpp '#include "lib/Shared.h"
int f();
using namespace shared;' "lib/D.cpp:3 has a using-directive at namespace scope"
run_fault lib/D.cpp 'namespace outer { namespace {
  using namespace std; } }' "lib/D.cpp:2 has a using-directive at namespace scope"
run_fault lib/Extra.h 'namespace shared { using namespace tools; }' "lib/Extra.h:1 has a using-directive at namespace scope"
# A name brought in beside another file's own, or brought in from two places.
run_fault lib/D.cpp 'namespace { int Shared(double) { return 0; } }' \
  "lib: file-private 'Shared' at lib/D.cpp:1 has the name that lib/A.cpp:11 brings in (using shared::Shared)"
run_fault lib/D.cpp 'namespace elsewhere { int Tool(int); }
using elsewhere::Tool;' "lib: 'Tool' is brought in from more than one namespace" "lib/D.cpp:2 (elsewhere::Tool)"
# A name brought in beside a header's other entity of that name, declared
# ahead or defined, where it is brought in or in a namespace around it.
run_fault lib/D.cpp 'namespace edit { class Ruler; }
using edit::Ruler;' "lib: lib/D.cpp:2 brings in 'edit::Ruler' beside the shared 'Ruler' at lib/Forward.h:1"
run_fault lib/D.cpp 'namespace edit { class Ruler; }
namespace edit::inner { using edit::Ruler; }' \
  "lib: lib/D.cpp:2 brings in 'edit::Ruler' beside the shared 'Ruler' at lib/Forward.h:1"
run_fault lib/D.cpp 'namespace other { struct Box {}; }
namespace shared { using other::Box; }' \
  "lib: lib/D.cpp:2 brings in 'other::Box' beside the shared 'shared::Box' at lib/Forward.h:5"
run_fault lib/D.cpp 'namespace other { int Shared(int); }
namespace shared { using other::Shared; }' \
  "lib: lib/D.cpp:2 brings in 'other::Shared' beside the shared 'shared::Shared' at lib/Shared.h:2"
run_fault tests/lib/test_c.cpp 'namespace other { struct Probe {}; }
namespace vestora_test { using other::Probe; }' \
  "test_lib: tests/lib/test_c.cpp:2 brings in 'other::Probe' beside the shared 'vestora_test::Probe' at tests/support/Boxes.h:2"
# A file-private name of a class or enum a header declares ahead.
run_fault lib/D.cpp 'namespace { class Ruler {}; }' \
  "lib: file-private 'Ruler' at lib/D.cpp:1 has the name of a shared declaration at lib/Forward.h:1"
run_fault lib/D.cpp 'namespace { int Mode = 0; }' \
  "lib: file-private 'Mode' at lib/D.cpp:1 has the name of a shared declaration at lib/Forward.h:6"

# The repository itself, checked while its copy below is made and checked.
python3 "$check" --root "$here" --build "$build" >"$work/repository.out" 2>&1 &
repository_check=$!

# A copy of the repository with a duplicate private function and a leaked
# macro in two files of Kalix/controls and of the bank's walk tests, and a
# using-directive in the shell.
copy="$work/repo"
mkdir -p "$copy"
# The files git knows (tracked or new, as they stand), else all but the
# build folders.
python3 - "$here" "$copy" <<'PY'
import os, shutil, subprocess, sys
src, dst = sys.argv[1], sys.argv[2]
listed = subprocess.run(["git", "-C", src, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                        capture_output=True)
if listed.returncode == 0:
    files = [f for f in listed.stdout.decode().split("\0") if f]
else:
    files = [os.path.relpath(os.path.join(d, f), src) for d, dirs, names in os.walk(src)
             for f in names if not os.path.relpath(d, src).startswith(("build", ".git"))]
for f in files:
    if os.path.isfile(os.path.join(src, f)):
        os.makedirs(os.path.dirname(os.path.join(dst, f)), exist_ok=True)
        shutil.copy2(os.path.join(src, f), os.path.join(dst, f))
PY
inject() {  # file text
  printf '\n%s\n' "$2" >> "$copy/$1"
}
inject Kalix/controls/KaButton.cpp 'namespace { int CopiedHelper() { return 1; } }'
inject Kalix/controls/KaLabel.cpp 'namespace { int CopiedHelper() { return 2; } }
#define LEFT_OVER 1'
inject tests/bank/walk/test_efiling_walk.cpp 'namespace { int CopiedHelper() { return 1; } }'
inject tests/bank/walk/test_viewing_walk.cpp 'namespace { int CopiedHelper() { return 2; } }
#define LEFT_OVER 1'
inject shell/Ending.cpp 'using namespace richedit;'
inject shell/FStrankaOptionsFrame.h 'class TWPRuler;'
if ! cmake -S "$copy" -B "$copy/build" -G Ninja -DVESTORA_BUILD_TESTS=ON >"$work/copy.log" 2>&1; then
  cat "$work/copy.log"
  fail "the copy of the repository does not configure"
fi
out="$(python3 "$check" --root "$copy" --build "$copy/build" 2>&1)"; rc=$?
[ $rc -eq 1 ] || fail "the copy with faults: exit $rc (1 expected), output: $out"
n() { grep -c '' "$copy/$1"; }
for want in \
  "kalix_controls: file-private 'CopiedHelper' is defined by more than one file: Kalix/controls/KaButton.cpp:$(( $(n Kalix/controls/KaButton.cpp) )), Kalix/controls/KaLabel.cpp:$(( $(n Kalix/controls/KaLabel.cpp) - 1 ))" \
  "kalix_controls: Kalix/controls/KaLabel.cpp:$(n Kalix/controls/KaLabel.cpp) leaves the macro 'LEFT_OVER' defined at its end" \
  "test_bank_walk: file-private 'CopiedHelper' is defined by more than one file: tests/bank/walk/test_efiling_walk.cpp:$(n tests/bank/walk/test_efiling_walk.cpp), tests/bank/walk/test_viewing_walk.cpp:$(( $(n tests/bank/walk/test_viewing_walk.cpp) - 1 ))" \
  "test_bank_walk: tests/bank/walk/test_viewing_walk.cpp:$(n tests/bank/walk/test_viewing_walk.cpp) leaves the macro 'LEFT_OVER' defined at its end" \
  "shell/Ending.cpp:$(n shell/Ending.cpp) has a using-directive at namespace scope" \
  "shell: shell/MTextEditorFrame.cpp:$(grep -n '^using richedit::TWPRuler;' "$copy/shell/MTextEditorFrame.cpp" | cut -d: -f1) brings in 'richedit::TWPRuler' beside the shared 'TWPRuler' at shell/FStrankaOptionsFrame.h:$(n shell/FStrankaOptionsFrame.h)"; do
  grep -qF -- "$want" <<<"$out" || fail "the copy with faults: '$want' is not said: $out"
done

wait "$repository_check"; rc=$?
out="$(cat "$work/repository.out")"
[ $rc -eq 0 ] || fail "the repository: exit $rc, output: $out"

[ $failures -eq 0 ] || exit 1
echo "unit-name check: all cases passed"
