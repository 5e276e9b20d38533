#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
# The includes follow the README's layer order; a fault stops the run before
# the build.
python3 "$here/scripts/check-layers.py"
# Every data key written as a literal names items a data class declares.
python3 "$here/scripts/check-data-keys.py"
# Every message pump is work or a wait, which the end of the program tells
# apart.
python3 "$here/scripts/check-pumps.py"
# The files of one library or test program share no private name and leave
# no macro defined, so that any grouping into compile units binds as each
# file alone.
python3 "$here/scripts/check-unit-names.py"
build="${VESTORA_BUILD_DIR:-$here/build}"
jobs="$(nproc)"
. "$here/scripts/ccache-env.sh"
# The cache's figures of this run, however it ends.
if [ ${#VESTORA_LAUNCHER[@]} -gt 0 ]; then
  ccache -z >/dev/null
  trap 'echo "Compiler cache:"; ccache -s || true' EXIT
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESTORA_BUILD_TESTS=ON \
  "${VESTORA_LAUNCHER[@]}"
cmake --build "$build" -j "$jobs"
cd "$build"
# A test program that crashes once under full load is run a second time;
# one that passed only then is listed as flaky (scripts/run-ctest.sh).
"$here/scripts/run-ctest.sh" "$build" "$jobs"
"$here/scripts/run-fuzz.sh"
