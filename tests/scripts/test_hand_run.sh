#!/usr/bin/env bash
# usage: test_hand_run.sh <test program>
# A test program started by hand, with a developer's own display and folders
# in its environment, runs with the offscreen display and the build's private
# folders all the same (support/TestMain.cpp); one test of test_shell checks
# what it sees.
set -uo pipefail
program="$1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
out="$(env -i PATH="/usr/local/bin:/usr/bin:/bin" HOME="$home" DISPLAY=":77" XDG_DATA_HOME="$home/.local/share" \
  XDG_CONFIG_HOME="$home/.config" TMPDIR="$home/tmp" "$program" --gtest_filter='TestEnvironment.*' 2>&1)"
status=$?
echo "$out"
if [ "$status" -ne 0 ]; then
  echo "FAILED: the test program started by hand did not get the test environment (status $status)"
  exit 1
fi
if ! grep -q '^\[  PASSED  \] 1 test' <<<"$out"; then
  echo "FAILED: the environment test did not run"
  exit 1
fi
if [ -n "$(ls -A "$home")" ]; then
  echo "FAILED: the test program wrote into the developer's folders: $(ls -A "$home")"
  exit 1
fi
echo "a test program started by hand runs in the test environment"
