#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
build="${VESTORA_BUILD_DIR:-$here/build}"
jobs="$(nproc)"
mkdir -p "$build/Testing"
# The source checks run beside the configure and the build (each on one
# core, where the build's start holds few); their reports follow the
# build's, and a fault stops the run before the tests: the includes follow
# the README's layer order, every data key written as a literal names items
# a data class declares, and every message pump is work or a wait, which
# the end of the program tells apart.
checks_log="$build/Testing/source-checks.log"
(
  status=0
  for check in check-layers check-data-keys check-pumps; do
    python3 "$here/scripts/$check.py" || status=1
  done
  exit "$status"
) >"$checks_log" 2>&1 &
checks=$!
# The unit-name check below reads the code model that CMake writes when it
# is asked for before the configure.
mkdir -p "$build/.cmake/api/v1/query"
: >"$build/.cmake/api/v1/query/codemodel-v2"
. "$here/scripts/ccache-env.sh"
# The cache's figures of this run, however it ends.
if [ ${#VESTORA_LAUNCHER[@]} -gt 0 ]; then
  ccache -z >/dev/null
  trap 'echo "Compiler cache:"; ccache -s || true' EXIT
fi
# The benchmarks are built with the rest, and CTest holds each to its
# goals (bench/CMakeLists.txt).
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESTORA_BUILD_TESTS=ON \
  -DVESTORA_BUILD_BENCH=ON "${VESTORA_LAUNCHER[@]}"
# The files of one library or test program (every target CMake knows, read
# from the code model of this configure) share no private name, leave no
# macro defined and hold no using-directive outside a function, so that any
# grouping into compile units binds as each file alone; checked beside the
# build, a fault stops the run before the tests.
unit_names_log="$build/Testing/unit-names.log"
python3 "$here/scripts/check-unit-names.py" --root "$here" --build "$build" --as-configured \
  >"$unit_names_log" 2>&1 &
unit_names=$!
built=0
cmake --build "$build" -j "$jobs" || built=$?
checked=0
wait "$checks" || checked=1
cat "$checks_log"
wait "$unit_names" || checked=1
cat "$unit_names_log"
[ "$built" -eq 0 ] || exit "$built"
[ "$checked" -eq 0 ] || exit 1
# Every file of a unit that the change touches (and every one that includes
# a touched header, at any depth) compiles on its own too, as with a unit of
# one file. The check runs beside the tests at a lower priority (the cores
# the tests leave idle, mostly while their longest programs end, do its
# compiles); its report follows theirs, and either failing fails the run.
alone_log="$build/Testing/check-compile-alone.log"
nice -n 10 python3 "$here/scripts/check-compile-alone.py" --root "$here" --build "$build" --jobs "$jobs" \
  >"$alone_log" 2>&1 &
alone=$!
cd "$build"
# A test program that crashes once under full load is run a second time;
# one that passed only then is listed as flaky (scripts/run-ctest.sh). The
# test run_fuzz builds the fuzz targets and runs the fuzz step among the
# tests. CTest runs one
# entry more than there are cores: a few entries mostly wait (the network's
# deadlines, the starter's relay, the cadastre service: 70 s of waiting
# against 4 s of work), and a core they hold idle does another entry's work.
tests=0
rm -rf "$build/Testing/bench" "$build/Testing/fuzz-step.log" "$build/Testing/fuzz-step.status"
"$here/scripts/run-ctest.sh" "$build" "$((jobs + 1))" || tests=$?
alone_status=0
wait "$alone" || alone_status=$?
cat "$alone_log"
# Each benchmark's figures beside the goals its file states, as its CTest
# entry found them.
echo "Benchmarks against their goals:"
cat "$build"/Testing/bench/*.txt 2>/dev/null || true
[ "$tests" -eq 0 ] || exit "$tests"
[ "$alone_status" -eq 0 ] || exit "$alone_status"
# The fuzz step ran among the tests, beside the test run_fuzz's own runs
# once the targets were built (tests/scripts/test_run_fuzz.sh): its output
# follows. Where it did not run there, it runs now.
if [ "$(cat "$build/Testing/fuzz-step.status" 2>/dev/null)" = 0 ]; then
  cat "$build/Testing/fuzz-step.log"
else
  "$here/scripts/run-fuzz.sh"
fi
