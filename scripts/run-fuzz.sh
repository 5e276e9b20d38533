#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer + AddressSanitizer) and runs
# them. Two ways:
#
#   scripts/run-fuzz.sh              the test command's step: the same result
#                                    on the same tree
#   scripts/run-fuzz.sh explore [S]  a longer exploratory run, S seconds in
#                                    all (default VESTORA_FUZZ_SECONDS or 180)
#   scripts/run-fuzz.sh build        only builds the targets
#   scripts/run-fuzz.sh twice        the test command's step twice on this
#                                    tree, the second time with targets
#                                    built anew, without the compiler cache,
#                                    in a folder of another depth (under
#                                    build-fuzz/twice/), then each target's
#                                    result of both runs side by side: fails
#                                    when a target ended otherwise the second
#                                    time
#
# The test command's step first replays, input by input, each target's seed
# corpus (fuzz/corpus/<name>) and every input ever found for it (the files
# and folders fuzz/found-inputs.txt names), then fuzzes each target for a
# fixed number of runs (fuzz/runs.txt; VESTORA_FUZZ_RUNS overrides it for
# every target) from a fixed seed (VESTORA_FUZZ_SEED, default 1), starting
# from those inputs and an empty working corpus of its own: nothing of an
# earlier run is read, so it fails only on a fault of the tree. Each
# target runs so that the same tree repeats the same run (see check_target).
#
# With VESTORA_FUZZ_RUN_DIR set, the step runs on the targets as they were
# built (scripts/run-fuzz.sh build) and keeps its work and logs in that
# folder instead of the fuzz build's: several steps then run side by side
# on one build (the test run_fuzz runs three so). The folder's out/ is a
# link to the build's, so that every target is started by the same
# relative name as in the build's own folder.
#
# The exploratory run shares its time evenly between the targets, each at
# least 15 s, and keeps what it finds in a corpus under the fuzz build
# (build-fuzz/corpus/<name>), which its next run starts from.
#
# After each target of the step the script prints its result, the final
# line of that target: "result fuzz_<name>: #<runs> DONE cov: … ft: … corp:
# …/…b lim: …" (libFuzzer's last status line without the speed and the
# memory, which no two runs share). The same tree gives the same lines,
# wherever its checkout lies and whatever the compiler cache held (see
# build_targets).
#
# Either way the targets run side by side, six at a time at most, the
# longest first (one a core exploring; VESTORA_FUZZ_JOBS sets how many at
# a time), each one's output shown when it ends; a crash, a memory error,
# a hang (10 s for one input) or a broken invariant of a target (what was
# read writes back to the same bytes) fails the run and keeps its input as
# a crash-… file in the folder the run started in;
# VESTORA_FUZZ_STRICT=0 only reports broken invariants. clang writes only
# UTF-8 literals, so it compiles a copy of the sources whose literals are
# turned into code page 1250 escapes (scripts/cp1250-literals.py).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode=check
if [ "${1:-}" = explore ] || [ "${1:-}" = twice ] || [ "${1:-}" = build ]; then
  mode="$1"
  shift
fi
ls "$here"/fuzz/fuzz_*.cpp >/dev/null 2>&1 || exit 0
build="${VESTORA_FUZZ_BUILD_DIR:-$here/build-fuzz}"
total="${1:-${VESTORA_FUZZ_SECONDS:-180}}"
seed="${VESTORA_FUZZ_SEED:-1}"
export VESTORA_FUZZ_STRICT="${VESTORA_FUZZ_STRICT:-1}"
min_seconds=15
case "$total$seed" in
  ''|*[!0-9]*) echo "the seconds and VESTORA_FUZZ_SEED must be whole numbers" >&2; exit 2 ;;
esac
mkdir -p "$build"
build="$(cd "$build" && pwd -P)"
# Where a step keeps its work and logs (see above); empty: the build's folder.
run=""
if [ -n "${VESTORA_FUZZ_RUN_DIR:-}" ]; then
  [ "$mode" = check ] || { echo "VESTORA_FUZZ_RUN_DIR is for the test command's step only" >&2; exit 2; }
  mkdir -p "$VESTORA_FUZZ_RUN_DIR"
  run="$(cd "$VESTORA_FUZZ_RUN_DIR" && pwd -P)"
  [ "$run" != "$build" ] || run=""
fi
. "$here/scripts/ccache-env.sh"

# Builds the targets in a folder (its src/ the converted sources, its out/
# the build) and lists them in targets. A target must hold the same bytes
# wherever the folder lies and whatever the compiler cache holds (the code
# under test compares addresses, so a longer path in a target moves what
# comes after it): every compile names the files under the folder relative
# to where it runs (scripts/fuzz-compile.sh), the debugging information
# names no folder, and there is no precompiled header (clang's keeps the
# absolute names of its headers).
build_targets() {
  local folder="$1" source f
  mkdir -p "$folder/src"
  # Mirror what the fuzz build compiles (the sources, the build files and
  # the program's resources; not the tests, the benchmarks or the build
  # trees), converting sources, in one interpreter; unchanged files are
  # left alone.
  python3 "$here/scripts/cp1250-literals.py" --mirror "$here" "$folder/src"
  # Fuzzing wants the sanitizers and line tables, not full optimisation or
  # full debug information, which only cost build time. Without precompiled
  # headers every unit reads the common headers anew, so a library's files
  # are compiled in units of about 100 KB of source each, not a number of
  # files: the sanitizers' code costs more by the source than the headers
  # do, and a library of 64 files to a unit (the class library's window
  # layer, 42 files) took so long alone that the whole step waited on it.
  local launcher="bash;$here/scripts/fuzz-compile.sh;$folder"
  CC=clang CXX=clang++ cmake -S "$folder/src" -B "$folder/out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" \
    -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG -fdebug-compilation-dir=." \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG -fdebug-compilation-dir=." \
    -DVESTORA_BUILD_TESTS=OFF -DVESTORA_BUILD_FUZZ=ON -DVESTORA_UNITY_BATCH=64 -DVESTORA_UNITY_BYTES=100000 >/dev/null
  cmake --build "$folder/out" -j "${VESTORA_JOBS:-$(nproc)}" --target fuzz_all
  list_targets "$folder"
}

# Lists the targets built in a folder in targets, in the order they run.
list_targets() {
  local folder="$1" source f
  # One target per fuzz/fuzz_*.cpp (an executable left over from a removed
  # target is not run).
  targets=()
  for source in "$here"/fuzz/fuzz_*.cpp; do
    f="$folder/out/fuzz/$(basename "$source" .cpp)"
    [ -x "$f" ] || { echo "fuzz target $f was not built" >&2; exit 1; }
    targets+=("$f")
  done
  order_targets
}

# fuzz/runs.txt, read once: the targets' short names in its order (the
# longest first) and the number of runs of each (a name's first line).
run_order=()
declare -A runs_by_name=()
while read -r run_name run_count; do
  case "$run_name" in ''|'#'*) continue ;; esac
  [ -z "${runs_by_name[$run_name]+set}" ] || continue
  run_order+=("$run_name")
  runs_by_name[$run_name]="$run_count"
done < "$here/fuzz/runs.txt"

# The targets in the order of fuzz/runs.txt; any it does not name follow.
order_targets() {
  local ordered=() name f
  declare -A path_of=()
  for f in "${targets[@]}"; do
    name="${f##*/}"
    path_of[${name#fuzz_}]="$f"
  done
  for name in "${run_order[@]}"; do
    [ -n "${path_of[$name]:-}" ] || continue
    ordered+=("${path_of[$name]}")
    unset "path_of[$name]"
  done
  for f in "${targets[@]}"; do
    name="${f##*/}"
    [ -z "${path_of[${name#fuzz_}]:-}" ] || ordered+=("$f")
  done
  targets=("${ordered[@]}")
}

# The inputs ever found for a target (its short name): the files, and the
# files of the folders, that fuzz/found-inputs.txt names for it.
found_inputs() {
  local name="$1" target path
  [ -f "$here/fuzz/found-inputs.txt" ] || return 0
  while read -r target path; do
    case "$target" in ''|'#'*) continue ;; esac
    [ "$target" = "$name" ] || continue
    if [ -d "$here/$path" ]; then
      find "$here/$path" -type f | sort
    elif [ -f "$here/$path" ]; then
      echo "$here/$path"
    else
      echo "fuzz/found-inputs.txt: $path (of $name) is not there" >&2
      return 1
    fi
  done < "$here/fuzz/found-inputs.txt"
}
# The number of runs of a target in the test command's step.
runs_of() {
  local name="$1"
  if [ -n "${VESTORA_FUZZ_RUNS:-}" ]; then
    echo "$VESTORA_FUZZ_RUNS"
  elif [ -n "${runs_by_name[$name]+set}" ]; then
    echo "${runs_by_name[$name]}"
  else
    echo "fuzz/runs.txt names no number of runs for $name" >&2
    return 1
  fi
}

# The test command's step for one target: the replay, then the fixed runs.
check_target() {
  local f="$1" name="$2" short="${2#fuzz_}" runs work inputs=() status=0
  runs="$(runs_of "$short")" || return 1
  # A folder of a fixed name (see below why).
  work="${run:-$build}/work/$name"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/inputs"
  [ -d "$here/fuzz/corpus/$short" ] && mapfile -t -O "${#inputs[@]}" inputs < <(find "$here/fuzz/corpus/$short" -type f | sort)
  mapfile -t -O "${#inputs[@]}" inputs < <(found_inputs "$short")
  # The inputs, numbered in a folder of the work folder: the replay and the
  # fuzzing read them from there (libFuzzer writes what it finds into the
  # first folder it is given only, the working corpus).
  local n=0 input last
  for input in "${inputs[@]}"; do
    n=$((n + 1))
    cp "$input" "$work/inputs/$(printf '%04d' "$n")"
  done
  echo "replaying ${#inputs[@]} inputs"
  if [ "${#inputs[@]}" -gt 0 ]; then
    # Each input once, as a test, run as the fuzzing below runs (the same
    # folder, environment and address layout: a developer's own profile in
    # the home's data folder made an input fail here that passes in CI); the
    # names of those that pass are left out, the one that failed is named
    # by its file.
    if ! ( cd "$work" && "${no_aslr[@]}" "${fixed_env[@]}" "../../out/fuzz/$name" -rss_limit_mb=2048 -timeout=10 \
             inputs/* ) >"$work/replay.log" 2>&1; then
      cat "$work/replay.log"
      last="$(sed -n 's|^Running: inputs/\([0-9]*\)$|\1|p' "$work/replay.log" | tail -n 1)"
      [ -z "$last" ] || echo "inputs/$last is ${inputs[$((10#$last - 1))]#"$here"/}"
      return 1
    fi
    grep -v '^Running: \|^Executed ' "$work/replay.log" || true
  fi
  echo "fuzzing for $runs runs from seed $seed"
  # The same run every time. The code under test compares addresses (the
  # strings of the standard library compare their own pointers, ordered
  # containers of pointers compare them), and libFuzzer learns from what
  # was compared and counts the branches taken, so the addresses must be
  # the same in every run: no address randomisation, and a stack that
  # starts alike (the same environment, arguments of the same bytes: the
  # target and its folders named relative to a folder of a fixed name);
  # libFuzzer's rereading of its corpus folder every second (-reload) would
  # allocate at times of the clock's choosing, so it is off. libFuzzer's
  # memory watch starts its thread as the first inputs run, and what that
  # start allocates is counted as theirs: an input that allocates more than
  # it frees is run once more to look for a leak, so the leak search is off
  # here (the replay above searches every input for leaks). The
  # environment is fixed_env's.
  ( cd "$work" && "${no_aslr[@]}" "${fixed_env[@]}" \
      "../../out/fuzz/$name" -runs="$runs" -seed="$seed" -reload=0 -detect_leaks=0 -rss_limit_mb=2048 \
      -max_len=65536 -timeout=10 -print_final_stats=1 corpus inputs ) || status=$?
  if [ "$status" -ne 0 ]; then
    # The input that broke it, where the run started.
    cp "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* . 2>/dev/null || true
    return 1
  fi
  rm -rf "$work"
}

# The environment of every run of a target in the test command's step, the
# replay's and the fuzzing's alike: nothing of the caller's. The user's own
# folders are one fixed name that no one has (a home named by the user
# database would be the developer's: the report engine looks there for the
# user's profiles, and whether it found the folder changed the run, or made
# an input fail).
fixed_env=(env -i PATH=/usr/bin:/bin LC_ALL=C HOME=/vestora-fuzz/no-home VESTORA_FUZZ_STRICT="$VESTORA_FUZZ_STRICT")
# Address randomisation off for the test command's step, where the system
# lets a process ask for it.
no_aslr=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  no_aslr=(setarch "$(uname -m)" -R)
elif [ "$mode" != explore ]; then
  echo "address randomisation cannot be turned off here: the fuzz step will not repeat itself exactly" >&2
fi

# Every target has its number of runs for the step (fuzz/runs.txt), checked
# before the build: a target without one would otherwise fuzz for no runs
# and pass (the step's targets run where a failing command does not end the
# script).
if [ "$mode" != explore ]; then
  for source in "$here"/fuzz/fuzz_*.cpp; do
    short="$(basename "$source" .cpp)"
    runs_of "${short#fuzz_}" >/dev/null || exit 1
  done
fi

if [ -n "$run" ]; then
  # The targets as built, started through the link.
  ln -sfn "$build/out" "$run/out"
  list_targets "$build"
else
  build_targets "$build"
fi
[ "$mode" != build ] || { echo "fuzz targets built"; exit 0; }

# Every input named as found is there (a typo must not leave it out).
for f in "${targets[@]}"; do
  short="$(basename "$f")"
  found_inputs "${short#fuzz_}" >/dev/null || exit 1
done

seconds=$(( total / ${#targets[@]} ))
[ "$seconds" -ge "$min_seconds" ] || seconds=$min_seconds
# The exploratory run of one target.
explore_target() {
  local f="$1" name="$2" corpus="$build/corpus/$2" dirs=()
  mkdir -p "$corpus"
  dirs=("$corpus")
  [ -d "$here/fuzz/corpus/${name#fuzz_}" ] && dirs+=("$here/fuzz/corpus/${name#fuzz_}")
  "$f" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -timeout=10 -print_final_stats=1 "${dirs[@]}"
}

# How many targets run at a time (VESTORA_FUZZ_JOBS): exploring, one a
# core; otherwise six at most, the longest first (fuzz/runs.txt). On 8
# cores the step took 19,6-26,7 s so (three runs), 22,0-27,8 s eight at a
# time and 27,7-30,6 s four at a time in the files' order: processes
# started side by side cost more here the more there are.
cores="$(nproc)"
jobs=$((cores < 6 ? cores : 6))
[ "$mode" != explore ] || jobs="$cores"
jobs="${VESTORA_FUZZ_JOBS:-$jobs}"
[ "$jobs" -ge 1 ] 2>/dev/null || jobs=1
# A target's result: its last status line without the speed and the memory.
result_of() {
  local name="$1" log="$2" done_line
  done_line="$(grep -E '^#[0-9]+[[:space:]]+DONE ' "$log" | tail -n 1 | sed -E 's/ exec\/s: [0-9]+//; s/ rss: [0-9]+Mb//' | tr -s '[:space:]' ' ')"
  echo "result $name: ${done_line:-none}"
}
# Runs every target once (the mode's way); the logs go to $1, the results
# (one line a target, in the order of the targets) to $1/results.
run_targets() {
  local logs="$1" failed=() f name
  declare -A running=()
  rm -rf "$logs" "${run:-$build}/work"
  mkdir -p "$logs" "${run:-$build}/work"
  # Waits for one target to end and reports it.
  reap() {
    local pid name status=0
    wait -n -p pid || status=$?
    name="${running[$pid]}"
    unset "running[$pid]"
    echo "fuzzing $name"
    tail -n 40 "$logs/$name.log"
    [ "$status" -eq 0 ] || failed+=("$name")
    [ "$mode" = explore ] || result_of "$name" "$logs/$name.log"
  }
  for f in "${targets[@]}"; do
    name="$(basename "$f")"
    while [ "${#running[@]}" -ge "$jobs" ]; do reap; done
    if [ "$mode" = explore ]; then
      explore_target "$f" "$name" >"$logs/$name.log" 2>&1 &
    else
      check_target "$f" "$name" >"$logs/$name.log" 2>&1 &
    fi
    running[$!]="$name"
  done
  while [ "${#running[@]}" -gt 0 ]; do reap; done
  for f in "${targets[@]}"; do
    name="$(basename "$f")"
    result_of "$name" "$logs/$name.log"
  done >"$logs/results"
  if [ "${#failed[@]}" -gt 0 ]; then
    echo "fuzzing failed: ${failed[*]}" >&2
    return 1
  fi
}

case "$mode" in
  check)
    echo "fuzzing ${#targets[@]} targets: their inputs replayed, then a fixed number of runs each from seed $seed, ${jobs} at a time"
    run_targets "${run:-$build}/logs" || exit 1
    ;;
  explore)
    echo "fuzzing ${#targets[@]} targets for ${seconds}s each (budget ${total}s), ${jobs} at a time"
    run_targets "$build/logs" || exit 1
    ;;
  twice)
    # The second run's targets are built anew in a folder of another depth
    # without the compiler cache: the result must depend neither on where
    # the checkout lies nor on what the cache held.
    first="$build"
    second="$first/twice/built-again-in-a-deeper-folder"
    echo "fuzzing ${#targets[@]} targets, run 1 of 2 (built in $first): their inputs replayed, then a fixed number of runs each from seed $seed, ${jobs} at a time"
    run_targets "$first/logs-1" || exit 1
    rm -rf "$second"
    export CCACHE_DISABLE=1
    build_targets "$second"
    unset CCACHE_DISABLE
    build="$second"
    echo "fuzzing ${#targets[@]} targets, run 2 of 2 (built without the compiler cache in $second): their inputs replayed, then a fixed number of runs each from seed $seed, ${jobs} at a time"
    run_targets "$first/logs-2" || exit 1
    build="$first"
    echo "the results of both runs, target by target:"
    differ=0
    while IFS= read -r first <&3 && IFS= read -r second <&4; do
      if [ "$first" = "$second" ]; then
        echo "same   ${first#result }"
      else
        echo "DIFFER ${first#result }"
        echo "       ${second#result }"
        differ=$((differ + 1))
      fi
    done 3<"$first/logs-1/results" 4<"$first/logs-2/results"
    if [ "$differ" -gt 0 ]; then
      echo "fuzzing twice: $differ of ${#targets[@]} targets ended otherwise the second time" >&2
      exit 1
    fi
    echo "fuzzing twice: all ${#targets[@]} targets ended the same way both times"
    ;;
esac
echo "fuzzing done"
