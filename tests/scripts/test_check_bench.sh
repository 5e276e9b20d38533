#!/usr/bin/env bash
# The benchmark guard (scripts/check-bench.py) on made-up reports: a figure
# under ten times its goal passes, one at ten times or more fails and is
# named; the most specific goal counts; the fitted order of growth is no
# figure; a file without goals, a goal naming no run and a run's error fail;
# a run over the margin is run again and its best figure counts.
# Every benchmark file of the repository states goals of its own benchmarks.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$here/scripts/check-bench.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

cat > "$work/bench_made_up.cpp" <<'CPP'
// Made up. Goals:
// goal: BM_Copy under 50 ms
// goal: BM_Copy/50 under 2 ms
// goal: BM_Read under 300 us
BENCHMARK(BM_Copy)->Arg(1)->Arg(50);
BENCHMARK(BM_Read);
BENCHMARK(BM_Other);
CPP
# report NAME-TIME-UNIT... : a report of iteration runs.
report() {
  local out="$1"; shift
  { echo '{"context": {}, "benchmarks": ['
    local first=1
    for run in "$@"; do
      IFS=: read -r name time unit <<<"$run"
      [ $first -eq 1 ] || echo ','
      first=0
      printf '{"name": "%s", "run_name": "%s", "run_type": "iteration", "iterations": 3, "real_time": %s, "cpu_time": %s, "time_unit": "%s"}' \
        "$name" "$name" "$time" "$time" "$unit"
    done
    echo ']}'; } > "$out"
}
run() {  # report-file: sets out and rc
  out="$(python3 "$check" --source "$work/bench_made_up.cpp" --report "$1" --out "$work/printed.txt" 2>&1)"; rc=$?
}

# Within the margin, 9.9 times over included: passes, each figure beside its goal.
report "$work/ok.json" BM_Copy/1:49:ms BM_Copy/50:19.8:ms BM_Read:2900:us BM_Other:7:s
run "$work/ok.json"
[ $rc -eq 0 ] || fail "figures under ten times their goals: exit $rc, output: $out"
grep -qE 'BM_Copy/1 +49 ms +goal 50 ms +0.98x' <<<"$out" || fail "BM_Copy/1 not beside its goal: $out"
grep -qE 'BM_Copy/50 +19.8 ms +goal 2 ms +9.90x' <<<"$out" || fail "BM_Copy/50 not beside its own goal: $out"
grep -qE 'BM_Read +2.9 ms +goal 300 us +9.67x' <<<"$out" || fail "BM_Read in another unit: $out"
grep -qE 'BM_Other +7 s +\(no goal\)' <<<"$out" || fail "a run without a goal is not shown: $out"
cmp -s <(printf '%s\n' "$out") "$work/printed.txt" || fail "the printed file differs from the output"

# Ten times over: fails and names the run, whatever the others do.
report "$work/over.json" BM_Copy/1:1:ms BM_Copy/50:20:ms BM_Read:10:us
run "$work/over.json"
[ $rc -eq 1 ] || fail "a figure ten times over its goal: exit $rc (1 expected), output: $out"
grep -qF 'FAILED: BM_Copy/50: 20 ms against the goal 2 ms (10.0 times)' <<<"$out" || fail "the run over is not named: $out"
grep -qF 'BM_Copy/1:' <<<"$out" && fail "a run within its goal is named as failed: $out"
report "$work/over2.json" BM_Copy/1:1:ms BM_Copy/50:1:ms BM_Read:3.5:ms
run "$work/over2.json"
[ $rc -eq 1 ] || fail "BM_Read 11.7 times over: exit $rc (1 expected), output: $out"

# The fitted order of growth and other aggregates are no figures.
python3 - "$work/ok.json" "$work/bigo.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
r['benchmarks'].append({"name": "BM_Copy_BigO", "run_name": "BM_Copy", "run_type": "aggregate",
                        "aggregate_name": "BigO", "real_time": 9e9, "cpu_time": 9e9, "big_o": "N", "time_unit": "ms"})
json.dump(r, open(sys.argv[2], 'w'))
PY
run "$work/bigo.json"
[ $rc -eq 0 ] || fail "an aggregate counted as a figure: exit $rc, output: $out"

# A run's error, a goal naming no run.
python3 - "$work/ok.json" "$work/error.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
r['benchmarks'][2].update({"error_occurred": True, "error_message": "not all parcels read"})
json.dump(r, open(sys.argv[2], 'w'))
PY
run "$work/error.json"
[ $rc -eq 1 ] || fail "a run's error: exit $rc (1 expected), output: $out"
grep -qF 'FAILED: BM_Read: not all parcels read' <<<"$out" || fail "the error is not named: $out"
report "$work/renamed.json" BM_Copy/1:1:ms BM_Copy/50:1:ms BM_Reading:1:us
run "$work/renamed.json"
[ $rc -eq 1 ] || fail "a goal naming no run: exit $rc (1 expected), output: $out"
grep -qF 'FAILED: the goal of BM_Read names no run of the program' <<<"$out" || fail "the stale goal is not named: $out"

# A counter's goal holds the counter the run reports beside its time: under
# ten times passes, ten times over fails and names it, a run without the
# counter fails.
cat > "$work/bench_ratio.cpp" <<'CPP'
// goal: BM_Start ratio under 1.5
// goal: BM_Start under 1 s
BENCHMARK(BM_Start);
CPP
counted() {  # report-file ratio-or-empty
  python3 - "$1" "$2" <<'PY'
import json, sys
run = {"name": "BM_Start", "run_name": "BM_Start", "run_type": "iteration", "iterations": 10,
       "real_time": 60, "cpu_time": 1, "time_unit": "ms"}
if sys.argv[2]:
    run["ratio"] = float(sys.argv[2])
json.dump({"context": {}, "benchmarks": [run]}, open(sys.argv[1], 'w'))
PY
  out="$(python3 "$check" --source "$work/bench_ratio.cpp" --report "$1" 2>&1)"; rc=$?
}
counted "$work/ratio_ok.json" 3.3
[ $rc -eq 0 ] || fail "a counter 2.2 times its goal: exit $rc, output: $out"
grep -qE 'BM_Start ratio +3.3 +goal 1.5 +2.20x' <<<"$out" || fail "the counter not beside its goal: $out"
grep -qE 'BM_Start +60 ms +goal 1 s +0.06x' <<<"$out" || fail "the time not beside its own goal: $out"
counted "$work/ratio_over.json" 15
[ $rc -eq 1 ] || fail "a counter ten times over its goal: exit $rc (1 expected), output: $out"
grep -qF 'FAILED: BM_Start: ratio 15 against the goal 1.5 (10.0 times)' <<<"$out" || fail "the counter over is not named: $out"
counted "$work/ratio_none.json" ""
[ $rc -eq 1 ] || fail "a run without the counter its goal holds: exit $rc (1 expected), output: $out"
grep -qF 'FAILED: BM_Start: reports no counter ratio' <<<"$out" || fail "the missing counter is not named: $out"
out="$(python3 "$check" --source "$work/bench_ratio.cpp" --static 2>&1)"; rc=$?
[ $rc -eq 0 ] || fail "a counter's goal of a benchmark the file has: exit $rc, output: $out"

# A file without goals fails, run or not.
printf '// Speed of something.\nBENCHMARK(BM_Copy);\n' > "$work/bench_no_goal.cpp"
out="$(python3 "$check" --source "$work/bench_no_goal.cpp" --report "$work/ok.json" 2>&1)"; rc=$?
[ $rc -eq 1 ] || fail "a file without goals: exit $rc (1 expected), output: $out"
out="$(python3 "$check" --source "$work/bench_no_goal.cpp" --static 2>&1)"; rc=$?
[ $rc -eq 1 ] || fail "a file without goals, not run: exit $rc (1 expected), output: $out"
printf '// goal: BM_Missing under 1 ms\nBENCHMARK(BM_Copy);\n' > "$work/bench_stale.cpp"
out="$(python3 "$check" --source "$work/bench_stale.cpp" --static 2>&1)"; rc=$?
[ $rc -eq 1 ] || fail "a goal of a benchmark the file lacks: exit $rc (1 expected), output: $out"

# A program that fails or writes no report fails.
printf '#!/bin/sh\necho broken; exit 3\n' > "$work/broken"
chmod +x "$work/broken"
out="$(python3 "$check" --source "$work/bench_made_up.cpp" --program "$work/broken" 2>&1)"; rc=$?
[ $rc -eq 1 ] || fail "a failing program: exit $rc (1 expected), output: $out"
grep -qF 'ended with 3' <<<"$out" || fail "the program's end is not told: $out"

# A run over the margin is run again alone and its best figure counts: one
# slow run passes, a run over every time fails.
cat > "$work/bench_prog.py" <<'PY'
import json, sys
out = next(a.split('=', 1)[1] for a in sys.argv if a.startswith('--benchmark_out='))
alone = any(a.startswith('--benchmark_filter=') for a in sys.argv)
slow = float(sys.argv[1]) if not alone else float(sys.argv[2])
runs = [("BM_Copy/1", 1.0), ("BM_Copy/50", slow), ("BM_Read", 0.1)]
if alone:
    runs = [r for r in runs if r[0] == "BM_Copy/50"]
json.dump({"context": {}, "benchmarks": [
    {"name": n, "run_name": n, "run_type": "iteration", "iterations": 1, "real_time": t, "cpu_time": t,
     "time_unit": "ms"} for n, t in runs]}, open(out, 'w'))
PY
printf '#!/bin/sh\nexec python3 "%s" 30 1.5 "$@"\n' "$work/bench_prog.py" > "$work/once_slow"
printf '#!/bin/sh\nexec python3 "%s" 30 25 "$@"\n' "$work/bench_prog.py" > "$work/always_slow"
chmod +x "$work/once_slow" "$work/always_slow"
out="$(python3 "$check" --source "$work/bench_made_up.cpp" --program "$work/once_slow" 2>&1)"; rc=$?
[ $rc -eq 0 ] || fail "a run slow once, then within its goal: exit $rc, output: $out"
grep -qE 'BM_Copy/50 +1.5 ms +goal 2 ms +0.75x' <<<"$out" || fail "the run's best figure is not the one shown: $out"
out="$(python3 "$check" --source "$work/bench_made_up.cpp" --program "$work/always_slow" 2>&1)"; rc=$?
[ $rc -eq 1 ] || fail "a run over its goal every time: exit $rc (1 expected), output: $out"
grep -qF 'FAILED: BM_Copy/50: 25 ms against the goal 2 ms (12.5 times)' <<<"$out" || fail "the run over every time is not named with its best figure: $out"

# The repository's benchmark files.
for src in "$here"/bench/*.cpp; do
  out="$(python3 "$check" --source "$src" --static 2>&1)" || { echo "$out"; failures=$((failures + 1)); }
done

[ $failures -eq 0 ] && echo "check-bench: all cases passed"
exit $((failures > 0))
