#!/usr/bin/env bash
# usage: run-ctest.sh <build folder> [jobs]
# Runs every test of the build through CTest. A test program that crashes
# once under full load is run a second time so one rare crash does not hide
# the rest of the run; a test that fails twice fails the run. A test that
# passed only on its second run is never passed over silently: it is listed
# after CTest's summary under the heading "Flaky tests", with the output of
# its first failure, and CTest's summary line is repeated as the last line.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)" || exit 2
jobs="${2:-$(nproc)}"
cd "$build" || exit 2
mkdir -p Testing
log="$build/Testing/run-ctest.log"
ctest --output-on-failure -j "$jobs" --repeat until-pass:2 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if ! python3 "$here/scripts/flaky-tests.py" "$log" && [ "$status" -eq 0 ]; then
  status=1
fi
exit "$status"
