#!/usr/bin/env bash
# usage: test_run_fuzz.sh <build folder>
# The test command's fuzz step (scripts/run-fuzz.sh) does not depend on the
# caller's home: started by a developer whose data folder holds the
# program's profile file, as "Editor profilů" writes it there when the
# program folder is read-only (~/.local/share/Tarnel-KVD/Vestora QZ/
# sysprof.dat, taken from the build's program folder), the step passes and
# gives the same result line for every target as it does for a home
# without a data folder. Both runs replay every target's inputs in full and
# then fuzz each target for VESTORA_TEST_FUZZ_RUNS runs (default 200): the
# targets' replay once read the developer's profile file, which made an
# input of the report engine's target fail. A target that fuzz/runs.txt
# gives no number of runs fails the step before anything is built.
#
# The targets are built once; the two runs and the test command's own fuzz
# step then run side by side on that build (each in a folder of its own:
# VESTORA_FUZZ_RUN_DIR). The step's output and status are left in the
# build folder's Testing/fuzz-step.log and fuzz-step.status, which
# scripts/run-tests.sh shows after the tests instead of running the step
# again.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "$1" && pwd)" || exit 2
runs="${VESTORA_TEST_FUZZ_RUNS:-200}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

profile="$build/bin/sysprof.dat"
if [ ! -f "$profile" ]; then
  echo "FAILED: the program folder has no profile file ($profile): build the target report_templates"
  exit 1
fi
data="$work/profiled/.local/share/Tarnel-KVD/Vestora QZ"
mkdir -p "$work/bare" "$data"
cp "$profile" "$build/bin/sysvar.rtf" "$data/"
targets="$(ls "$here"/fuzz/fuzz_*.cpp | wc -l)"

# A target that fuzz/runs.txt gives no number of runs fails the step before
# anything is built (it once fuzzed for no runs and passed): a copy of the
# script and the targets' sources with the file's last line left out.
tree="$work/no-runs"
mkdir -p "$tree/scripts" "$tree/fuzz"
cp "$here/scripts/run-fuzz.sh" "$here/scripts/ccache-env.sh" "$tree/scripts/"
cp "$here"/fuzz/fuzz_*.cpp "$tree/fuzz/"
dropped="$(awk '!/^#/ && NF { name = $1 } END { print name }' "$here/fuzz/runs.txt")"
grep -v "^$dropped " "$here/fuzz/runs.txt" >"$tree/fuzz/runs.txt"
out="$(env -u VESTORA_FUZZ_RUNS VESTORA_FUZZ_BUILD_DIR="$tree/build" bash "$tree/scripts/run-fuzz.sh" 2>&1)"; rc=$?
[ $rc -ne 0 ] && grep -qF "fuzz/runs.txt names no number of runs for $dropped" <<<"$out" \
  || fail "a target without its runs ($dropped): exit $rc, output: $(tail -n 5 <<<"$out")"
[ ! -e "$tree/build/src" ] || fail "a target without its runs: the targets were built before the check"

fuzz_build="${VESTORA_FUZZ_BUILD_DIR:-$here/build-fuzz}"
step_log="$build/Testing/fuzz-step.log"
step_status="$build/Testing/fuzz-step.status"
mkdir -p "$build/Testing"
rm -f "$step_log" "$step_status"
if ! bash "$here/scripts/run-fuzz.sh" build >"$work/build.log" 2>&1; then
  tail -n 60 "$work/build.log"
  echo "FAILED: the fuzz targets do not build"
  exit 1
fi
# The test command's step, as scripts/run-tests.sh would run it.
(
  status=0
  VESTORA_FUZZ_RUN_DIR="$fuzz_build/runs/step" bash "$here/scripts/run-fuzz.sh" >"$step_log" 2>&1 || status=$?
  echo "$status" >"$step_status"
) &
step=$!
# The two runs take three targets at a time each where the step takes six
# (on fewer than six cores, one each).
home_jobs=$(( $(nproc) >= 6 ? 3 : 1 ))
declare -A run_of=()
for home in bare profiled; do
  # The caller's own folders: only the home says where they are.
  env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u TMPDIR HOME="$work/$home" VESTORA_FUZZ_RUNS="$runs" \
    VESTORA_FUZZ_RUN_DIR="$fuzz_build/runs/$home" VESTORA_FUZZ_JOBS="$home_jobs" \
    bash "$here/scripts/run-fuzz.sh" >"$work/$home.log" 2>&1 &
  run_of[$home]=$!
done
for home in bare profiled; do
  if ! wait "${run_of[$home]}"; then
    grep -v '^Running: \|^Executed ' "$work/$home.log" | tail -n 40
    grep -E 'invariant broken|ERROR|^inputs/[0-9]+ is |^fuzzing failed' "$work/$home.log"
    fail "the fuzz step fails for a home that is $home"
  fi
  grep '^result fuzz_' "$work/$home.log" | sort -u >"$work/$home.results"
  count="$(wc -l <"$work/$home.results")"
  [ "$count" -eq "$targets" ] || fail "a home that is $home: $count result lines for $targets targets"
  grep -q 'DONE cov: ' "$work/$home.results" || fail "a home that is $home: no target ran to its end"
done
wait "$step"
if [ "$(cat "$step_status")" != 0 ]; then
  tail -n 80 "$step_log"
  fail "the test command's fuzz step fails"
fi
if ! diff "$work/bare.results" "$work/profiled.results"; then
  fail "the profile file in the home changed the fuzz step's results"
fi
cat "$work/profiled.results"

[ $failures -eq 0 ] || exit 1
echo "fuzz step: the same $targets result lines with and without the profile file in the home"
