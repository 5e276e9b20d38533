#!/usr/bin/env bash
# The test run (scripts/run-ctest.sh) on a small CTest project: a test that
# passes only on its second run is listed under "Flaky tests" with its first
# failure's output and the run passes; a test that fails twice fails the run;
# CTest's summary line is the last line either way.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
run="$here/scripts/run-ctest.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# A project of the named tests: "good" passes, "flaky" fails once (with its
# own output) and then passes, "bad" always fails.
project() {
  local dir="$work/$1"; shift
  mkdir -p "$dir"
  {
    echo 'cmake_minimum_required(VERSION 3.16)'
    echo 'project(t NONE)'
    echo 'enable_testing()'
    for t in "$@"; do
      case "$t" in
        good) echo 'add_test(NAME good COMMAND sh -c "echo fine")' ;;
        flaky) echo 'add_test(NAME flaky COMMAND sh -c "if [ -e ${CMAKE_BINARY_DIR}/ran ]; then exit 0; fi; touch ${CMAKE_BINARY_DIR}/ran; echo first run broke here; exit 1")' ;;
        bad) echo 'add_test(NAME bad COMMAND sh -c "echo always broken; exit 3")' ;;
      esac
    done
  } > "$dir/CMakeLists.txt"
  cmake -S "$dir" -B "$dir/build" >/dev/null || fail "cmake of $1"
  echo "$dir/build"
}

# A flaky test: the run passes, the test is listed with its first output.
build="$(project flaky good flaky)"
out="$("$run" "$build" 2 2>&1)"; status=$?
[ "$status" -eq 0 ] || fail "a flaky test failed the run (status $status): $out"
grep -q '^Flaky tests (failed, then passed when run again): 1$' <<<"$out" || fail "no flaky heading: $out"
heading_line="$(grep -n '^Flaky tests' <<<"$out" | cut -d: -f1)"
tail -n +"${heading_line:-1}" <<<"$out" | grep -q '^--- flaky: first run: .*\*\*\*Failed' || fail "flaky not listed: $out"
tail -n +"${heading_line:-1}" <<<"$out" | grep -q '^first run broke here$' || fail "first output missing: $out"
[ "$(tail -n 1 <<<"$out")" = "100% tests passed, 0 tests failed out of 2" ] || fail "last line: $(tail -n 1 <<<"$out")"

# No flaky test: no heading, CTest's own output as it was.
build="$(project clean good)"
out="$("$run" "$build" 2 2>&1)"; status=$?
[ "$status" -eq 0 ] || fail "a clean run failed (status $status)"
grep -q 'Flaky' <<<"$out" && fail "a heading without a flaky test: $out"
grep -q '^100% tests passed, 0 tests failed out of 1$' <<<"$out" || fail "summary missing: $out"

# A test failing twice fails the run, beside a flaky one.
build="$(project broken good flaky bad)"
out="$("$run" "$build" 2 2>&1)"; status=$?
[ "$status" -ne 0 ] || fail "a test failing twice passed the run: $out"
grep -q '^--- flaky: first run:' <<<"$out" || fail "flaky not listed beside the failure: $out"
grep -q '^--- bad' <<<"$out" && fail "the failing test listed as flaky: $out"
[ "$(tail -n 1 <<<"$out")" = "67% tests passed, 1 tests failed out of 3" ] || fail "last line: $(tail -n 1 <<<"$out")"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "run-ctest checks passed"
