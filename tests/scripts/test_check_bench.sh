#!/usr/bin/env bash
# The benchmark guard (scripts/check-bench.py) on made-up reports and
# made-up programs. A time is held against a baseline run beside it, a
# sized benchmark by its growth: the deeds' rebuild with its index reverted
# to a look-up per parcel, and with a 45 ms sleep, fail; the same figures on
# a machine twice as busy (the baseline slowed with the runs) pass; the
# estimate's computation grown quadratic fails by the count of the items it
# visits, quiet or busy, where its time's growth passed. Every
# run has a goal; a goal in units of time, a file without goals, a goal
# naming no run, a run's error and a failing program fail; each run counts
# with its least figure over its repetitions, warmed up first, and a goal
# not met is measured again alone.
# Every benchmark file of the repository states goals of its own
# benchmarks, against baselines its program has.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$here/scripts/check-bench.py"
# The interpreter itself, not a wrapper that finds it each time it starts.
py="$(python3 -c 'import sys; print(sys.executable)')"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The deeds' benchmarks as the repository states them, made up: the
# rebuild over 1, 10 and 50 deeds held by its time per deed, its smallest
# size against the baseline.
cat > "$work/bench_deeds.cpp" <<'CPP'
// goal: BM_Rebuild/1 under 3 x BM_Baseline/5
// goal: BM_Rebuild per_deed growth under 1.6
// goal: BM_Compute/1 under 5 x BM_Baseline/5
// goal: BM_Compute growth under 1.6
// goal: BM_Check under 2 x BM_Baseline/200
// goal: BM_Start ratio under 1.5
BENCHMARK(BM_Rebuild)->Arg(1)->Arg(10)->Arg(50);
BENCHMARK(BM_Compute)->Arg(1)->Arg(10)->Arg(50);
BENCHMARK(BM_Check);
BENCHMARK(BM_Start);
CPP
cat > "$work/baseline.cpp" <<'CPP'
BENCHMARK(BM_Baseline)->Arg(5)->Arg(200);
CPP

# report FILE RUN... : a report of the program's repetitions, each RUN
# name:time:unit[:counter=value...] (a name given more than once is a run
# measured again), with the aggregates the program adds.
report() {
  "$py" - "$@" <<'PY'
import json, sys
out, runs = sys.argv[1], sys.argv[2:]
benchmarks, seen = [], {}
for entry in runs:
    name, time, unit, *counters = entry.split(':')
    seen[name] = seen.get(name, -1) + 1
    run = {"name": name, "run_name": name, "run_type": "iteration", "repetitions": 3,
           "repetition_index": seen[name], "iterations": 3, "real_time": float(time),
           "cpu_time": float(time), "time_unit": unit}
    for c in counters:
        k, v = c.split('=')
        run[k] = float(v)
    benchmarks.append(run)
for name in seen:
    benchmarks.append({"name": name + "_mean", "run_name": name, "run_type": "aggregate",
                       "aggregate_name": "mean", "real_time": 9e9, "cpu_time": 9e9, "time_unit": "ms"})
json.dump({"context": {}, "benchmarks": benchmarks}, open(out, 'w'))
PY
}
judge() {  # source report... : sets out and rc
  local source="$1"; shift
  local args=()
  for r in "$@"; do args+=(--report "$r"); done
  out="$("$py" "$check" --source "$source" "${args[@]}" --out "$work/printed.txt" 2>&1)"; rc=$?
}
# The deeds as measured on a quiet machine: the rebuild 0.2, 1.1 and 4.4
# ms (its time per deed falling as the fixed part spreads), the baseline
# beside it.
deeds() {  # file factor-of-runs factor-of-baseline [rebuild/10 rebuild/50 sleep-ms]
  local runs
  runs=$("$py" - "$@" <<'PY'
import sys
f, b = float(sys.argv[2]), float(sys.argv[3])
r10, r50 = (float(a) for a in (sys.argv[4:6] or ['1.1', '4.4']))
sleep = float(sys.argv[6]) if len(sys.argv) > 6 else 0.0
t = {1: (0.21 + sleep) * f, 10: (r10 + sleep) * f, 50: (r50 + sleep) * f}
print('BM_Baseline/5:%r:ms BM_Baseline/200:%r:ms' % (0.12 * b, 4.9 * b))
for n in (1, 10, 50):
    print('BM_Rebuild/%d:%r:ms:per_deed=%r' % (n, t[n], t[n] / n / 1e3))
print('BM_Compute/1:%r:ms BM_Compute/10:%r:ms BM_Compute/50:%r:ms' % (0.3 * f, 1.9 * f, 8.8 * f))
print('BM_Check:%r:ms BM_Start:%r:ms:ratio=1.2' % (6.1 * f, 300 * f))
PY
)
  # shellcheck disable=SC2086
  report "$1" $runs
}

# Within every goal: passes, each figure beside its goal.
deeds "$work/quiet.json" 1 1
judge "$work/bench_deeds.cpp" "$work/quiet.json"
[ $rc -eq 0 ] || fail "the deeds as measured: exit $rc, output: $out"
grep -qE 'BM_Baseline/5 +120 us +\(baseline\)' <<<"$out" || fail "the baseline is not shown: $out"
grep -qE 'BM_Rebuild/1 +210 us +1.75 x BM_Baseline/5 \(120 us\), goal 3 x$' <<<"$out" ||
  fail "the smallest size not beside its baseline: $out"
grep -qE 'BM_Rebuild/50 per_deed growth +0.419 +goal 1.6 \(against BM_Rebuild/1\)$' <<<"$out" ||
  fail "the counter's growth not shown: $out"
grep -qE 'BM_Compute/50 per item growth +0.587 +goal 1.6' <<<"$out" || fail "the time's growth not shown: $out"
grep -qE 'BM_Start ratio +1.2 +goal 1.5$' <<<"$out" || fail "the counter not beside its goal: $out"
grep -qE 'BM_Check +6.1 ms +1.24 x BM_Baseline/200' <<<"$out" || fail "BM_Check not beside its baseline: $out"
grep -q '_mean' <<<"$out" && fail "an aggregate is shown as a run: $out"
cmp -s <(printf '%s\n' "$out") "$work/printed.txt" || fail "the printed file differs from the output"

# The deeds' index reverted to a look-up per parcel: the rebuild of 50
# deeds 21 times slower (93 ms), of 10 deeds 4.5 times (5 ms), of one
# alike. Its time per deed grows with the deeds: fails, the run named.
deeds "$work/reverted.json" 1 1 5.0 93
judge "$work/bench_deeds.cpp" "$work/reverted.json"
[ $rc -eq 1 ] || fail "the reverted index: exit $rc (1 expected), output: $out"
grep -qF 'FAILED: BM_Rebuild/50: per_deed growth 8.86 against BM_Rebuild/1, the goal 1.6' <<<"$out" ||
  fail "the reverted index is not named: $out"
grep -qE 'BM_Rebuild/50 per_deed growth +8.86 .*OVER' <<<"$out" || fail "the run over is not marked: $out"
grep -qF 'FAILED: BM_Rebuild/10: per_deed growth 2.38' <<<"$out" || fail "10 deeds are not named: $out"
# The same on a machine twice as busy: fails alike.
deeds "$work/reverted-busy.json" 2.1 1.9 5.0 93
judge "$work/bench_deeds.cpp" "$work/reverted-busy.json"
[ $rc -eq 1 ] || fail "the reverted index on a busy machine: exit $rc (1 expected), output: $out"

# A 45 ms sleep in the rebuild: its growth falls, its smallest size is
# 200 times the baseline beside it: fails.
deeds "$work/sleep.json" 1 1 1.1 4.4 45
judge "$work/bench_deeds.cpp" "$work/sleep.json"
[ $rc -eq 1 ] || fail "a 45 ms sleep in the rebuild: exit $rc (1 expected), output: $out"
grep -qE 'FAILED: BM_Rebuild/1: 45.2 ms, 376.75 times BM_Baseline/5 \(120 us\) against the goal 3 times' <<<"$out" ||
  fail "the sleep is not named: $out"
# A sleep the length of the baseline's goal is seen too (3 x 0.12 ms).
deeds "$work/sleep-short.json" 1 1 1.1 4.4 0.2
judge "$work/bench_deeds.cpp" "$work/sleep-short.json"
[ $rc -eq 1 ] || fail "a 0.2 ms sleep in the rebuild: exit $rc (1 expected), output: $out"

# Twice the machine's load: every run and its baseline slowed, not alike
# (the runs 2.2 times, the baselines 1.8 times): passes. A run slowed once
# among its repetitions counts with its least figure.
deeds "$work/busy.json" 2.2 1.8
judge "$work/bench_deeds.cpp" "$work/busy.json"
[ $rc -eq 0 ] || fail "twice the machine's load: exit $rc, output: $out"
deeds "$work/busy-once.json" 9 1
judge "$work/bench_deeds.cpp" "$work/quiet.json" "$work/busy-once.json"
[ $rc -eq 0 ] || fail "runs slowed in one repetition of two: exit $rc, output: $out"
grep -qE 'BM_Rebuild/1 +210 us' <<<"$out" || fail "the least figure is not the one shown: $out"
# A machine ten times slower, all of it: passes.
deeds "$work/slow.json" 10 10
judge "$work/bench_deeds.cpp" "$work/slow.json"
[ $rc -eq 0 ] || fail "a machine ten times slower: exit $rc, output: $out"

# Every run has a goal: a run no goal names fails, and so does the
# smallest size of a growth goal held by nothing else.
report "$work/extra.json" BM_Baseline/5:0.1:ms BM_Other:1:ms
printf '// goal: BM_Other2 under 2 x BM_Baseline/5\nBENCHMARK(BM_Other2);\n' > "$work/bench_other.cpp"
judge "$work/bench_other.cpp" "$work/extra.json"
[ $rc -eq 1 ] || fail "a run without a goal: exit $rc (1 expected), output: $out"
grep -qF 'FAILED: BM_Other: no goal holds this run' <<<"$out" || fail "the run without a goal is not named: $out"
grep -qE 'BM_Other +1 ms +\(no goal\)' <<<"$out" || fail "the run without a goal is not shown: $out"
grep -qF 'FAILED: the goal BM_Other2 under 2 x BM_Baseline/5 names no run of the program' <<<"$out" ||
  fail "the stale goal is not named: $out"
printf '// goal: BM_Rebuild growth under 2\nBENCHMARK(BM_Rebuild);\n' > "$work/bench_growth_only.cpp"
report "$work/growth.json" BM_Rebuild/1:45:ms BM_Rebuild/10:46:ms BM_Rebuild/50:50:ms
judge "$work/bench_growth_only.cpp" "$work/growth.json"
[ $rc -eq 1 ] || fail "a growth goal alone: exit $rc (1 expected), output: $out"
grep -qF 'FAILED: BM_Rebuild/1: no goal holds this run' <<<"$out" || fail "the smallest size is not named: $out"
report "$work/one-size.json" BM_Rebuild/1:45:ms
judge "$work/bench_growth_only.cpp" "$work/one-size.json"
[ $rc -eq 1 ] || fail "a growth goal of one size: exit $rc (1 expected), output: $out"
grep -qF 'names no runs of two sizes or more' <<<"$out" || fail "a growth of one size is not named: $out"

# A goal in units of time holds the machine: it fails, run or not, and so
# does a goal line the guard cannot read.
printf '// goal: BM_Copy under 50 ms\nBENCHMARK(BM_Copy);\n' > "$work/bench_time.cpp"
report "$work/copy.json" BM_Copy:1:ms
judge "$work/bench_time.cpp" "$work/copy.json"
[ $rc -eq 1 ] || fail "a goal in milliseconds: exit $rc (1 expected), output: $out"
grep -qF 'FAILED: bench_time: the goal "BM_Copy under 50 ms" is a time, which the machine decides' <<<"$out" ||
  fail "the time goal is not named: $out"
out="$("$py" "$check" --source "$work/bench_time.cpp" --static 2>&1)"; rc=$?
[ $rc -eq 1 ] || fail "a goal in milliseconds, not run: exit $rc (1 expected), output: $out"
printf '// goal: BM_Copy fast enough\nBENCHMARK(BM_Copy);\n' > "$work/bench_unread.cpp"
out="$("$py" "$check" --source "$work/bench_unread.cpp" --static 2>&1)"; rc=$?
[ $rc -eq 1 ] || fail "an unreadable goal: exit $rc (1 expected), output: $out"
grep -qF 'the goal "BM_Copy fast enough" is none the guard reads' <<<"$out" || fail "not named: $out"

# A counter's goal: over fails and is named, a run without the counter fails.
report "$work/ratio-over.json" BM_Baseline/5:0.12:ms BM_Baseline/200:4.9:ms BM_Rebuild/1:0.2:ms:per_deed=2 \
  BM_Rebuild/50:4:ms:per_deed=0.08 BM_Compute/1:0.3:ms BM_Compute/50:8:ms BM_Check:6:ms BM_Start:300:ms:ratio=1.6
judge "$work/bench_deeds.cpp" "$work/ratio-over.json"
[ $rc -eq 1 ] || fail "a counter over its goal: exit $rc (1 expected), output: $out"
grep -qF 'FAILED: BM_Start: ratio 1.6 against the goal 1.5' <<<"$out" || fail "the counter over is not named: $out"
report "$work/ratio-none.json" BM_Baseline/5:0.12:ms BM_Baseline/200:4.9:ms BM_Rebuild/1:0.2:ms:per_deed=2 \
  BM_Rebuild/50:4:ms BM_Compute/1:0.3:ms BM_Compute/50:8:ms BM_Check:6:ms BM_Start:300:ms
judge "$work/bench_deeds.cpp" "$work/ratio-none.json"
[ $rc -eq 1 ] || fail "runs without their counters: exit $rc (1 expected), output: $out"
grep -qF 'FAILED: BM_Start: reports no counter ratio' <<<"$out" || fail "the missing counter is not named: $out"
grep -qF 'FAILED: BM_Rebuild/50: reports no counter per_deed' <<<"$out" || fail "the missing per_deed: $out"

# A run's error; a baseline that did not run.
report "$work/error.json" BM_Other2:1:ms
"$py" - "$work/error.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
r['benchmarks'][0].update({"error_occurred": True, "error_message": "not all parcels read"})
json.dump(r, open(sys.argv[1], 'w'))
PY
judge "$work/bench_other.cpp" "$work/error.json"
[ $rc -eq 1 ] || fail "a run's error: exit $rc (1 expected), output: $out"
grep -qF 'FAILED: BM_Other2: not all parcels read' <<<"$out" || fail "the error is not named: $out"
report "$work/no-base.json" BM_Other2:1:ms
judge "$work/bench_other.cpp" "$work/no-base.json"
[ $rc -eq 1 ] || fail "a baseline that did not run: exit $rc (1 expected), output: $out"
grep -qF 'FAILED: BM_Other2: its baseline BM_Baseline/5 did not run' <<<"$out" || fail "not named: $out"

# A file without goals fails, run or not; so does a goal of a benchmark the
# file lacks, a baseline no program has, and a benchmark without a goal.
printf '// Speed of something.\nBENCHMARK(BM_Copy);\n' > "$work/bench_no_goal.cpp"
judge "$work/bench_no_goal.cpp" "$work/copy.json"
[ $rc -eq 1 ] || fail "a file without goals: exit $rc (1 expected), output: $out"
out="$("$py" "$check" --source "$work/bench_no_goal.cpp" --static 2>&1)"; rc=$?
[ $rc -eq 1 ] || fail "a file without goals, not run: exit $rc (1 expected), output: $out"
static() { out="$("$py" "$check" --source "$1" --shared "$work/baseline.cpp" --static 2>&1)"; rc=$?; }
static "$work/bench_deeds.cpp"
[ $rc -eq 0 ] || fail "the deeds' goals, not run: exit $rc, output: $out"
printf '// goal: BM_Missing under 2 x BM_Baseline/5\nBENCHMARK(BM_Copy);\n' > "$work/bench_stale.cpp"
static "$work/bench_stale.cpp"
[ $rc -eq 1 ] || fail "a goal of a benchmark the file lacks: exit $rc (1 expected), output: $out"
grep -qF 'BM_Copy has no goal' <<<"$out" || fail "the benchmark without a goal is not named: $out"
printf '// goal: BM_Copy under 2 x BM_Nowhere\nBENCHMARK(BM_Copy);\n' > "$work/bench_nowhere.cpp"
static "$work/bench_nowhere.cpp"
[ $rc -eq 1 ] || fail "a baseline no program has: exit $rc (1 expected), output: $out"
grep -qF 'names a baseline no benchmark program has' <<<"$out" || fail "the baseline is not named: $out"

# A program that fails or writes no report fails.
printf '#!/bin/sh\necho broken; exit 3\n' > "$work/broken"
chmod +x "$work/broken"
out="$("$py" "$check" --source "$work/bench_deeds.cpp" --program "$work/broken" 2>&1)"; rc=$?
[ $rc -eq 1 ] || fail "a failing program: exit $rc (1 expected), output: $out"
grep -qF 'ended with 3' <<<"$out" || fail "the program's end is not told: $out"

# A made-up program: its runs warmed up, then each measured three times in
# random order (the first of them slower), only those of the file and the
# baselines its goals name; the least time counts. BM_Rebuild/50 takes the time its first argument gives on the first
# run, the second on every run after (run alone, by an exact filter).
cat > "$work/bench_prog.py" <<'PY'
import json, os, re, sys
args = [a for a in sys.argv[3:]]
opt = dict(a[2:].split('=', 1) for a in args if a.startswith('--'))
log = os.environ['BENCH_CALLS']
with open(log, 'a') as f:
    f.write(' '.join(args) + '\n')
calls = sum(1 for _ in open(log))
slow = float(sys.argv[1] if calls == 1 else sys.argv[2])
every = {"BM_Baseline/5": 0.12, "BM_Baseline/200": 4.9, "BM_Baseline/1000": 25, "BM_Rebuild/1": 0.21,
         "BM_Rebuild/10": 1.1, "BM_Rebuild/50": slow, "BM_Compute/1": 0.3, "BM_Compute/10": 1.9,
         "BM_Compute/50": 8.8, "BM_Check": 6.1, "BM_Start/iterations:10/manual_time": 300, "BM_Elsewhere": 1}
chosen = [n for n in every if re.search(opt['benchmark_filter'], n)]
runs = []
for i in range(int(opt['benchmark_repetitions'])):
    for n in chosen:
        t = every[n] * (1 if i else 1.5)  # the first repetition slower
        run = {"name": n, "run_name": n, "run_type": "iteration", "repetition_index": i, "iterations": 1,
               "real_time": t, "cpu_time": t, "time_unit": "ms", "per_deed": t / int(n.split('/')[1]) / 1e3
               if n.startswith("BM_Rebuild") else 0}
        if n.startswith("BM_Start"):
            run["ratio"] = 1.2
        runs.append(run)
json.dump({"context": {}, "benchmarks": runs}, open(opt['benchmark_out'], 'w'))
PY
prog() {  # first-figure later-figure : sets out, rc and calls
  mkdir -p "$work/prog"; rm -f "$work/prog/calls.txt"
  printf '#!/bin/sh\nexec "%s" "%s" %s %s "$@"\n' "$py" "$work/bench_prog.py" "$1" "$2" > "$work/prog/bench"
  chmod +x "$work/prog/bench"
  out="$(BENCH_CALLS="$work/prog/calls.txt" "$py" "$check" --source "$work/bench_deeds.cpp" \
    --program "$work/prog/bench" 2>&1)"; rc=$?
  calls="$(cat "$work/prog/calls.txt")"
}
prog 4.4 4.4
[ $rc -eq 0 ] || fail "a made-up program within its goals: exit $rc, output: $out"
grep -qE 'BM_Rebuild/1 +210 us' <<<"$out" || fail "the least of the repetitions is not the figure: $out"
grep -qE 'BM_Start/iterations:10/manual_time ratio +1.2' <<<"$out" || fail "a run with its options: $out"
grep -qF 'BM_Elsewhere' <<<"$out" && fail "a benchmark of another file ran: $out"
grep -qF 'BM_Baseline/1000' <<<"$out" && fail "a baseline no goal names ran: $out"
[ "$(wc -l <<<"$calls")" -eq 1 ] || fail "the program ran again though every goal was met: $calls"
grep -qE -- '--benchmark_min_warmup_time=0\.0*[1-9]' <<<"$calls" || fail "the runs are not warmed up: $calls"
grep -qF -- '--benchmark_repetitions=3' <<<"$calls" || fail "the runs are not repeated: $calls"
grep -qF -- '--benchmark_enable_random_interleaving=true' <<<"$calls" || fail "the repetitions in order: $calls"
# Slow once, then within its goal: passes, the runs of the goal (the three
# sizes) measured again alone.
prog 93 4.4
[ $rc -eq 0 ] || fail "a run slow once, then within its goal: exit $rc, output: $out"
grep -qE 'BM_Rebuild/50 per_deed growth +0.419' <<<"$out" || fail "the best figure is not the one shown: $out"
sed -n 2p <<<"$calls" | grep -qF -- '--benchmark_filter=^(BM_Rebuild/1|BM_Rebuild/10|BM_Rebuild/50)$' ||
  fail "the goal's runs are not measured again alone: $calls"
# Over every time: measured three times in all, then fails.
prog 93 93
[ $rc -eq 1 ] || fail "a run over its goal every time: exit $rc (1 expected), output: $out"
[ "$(wc -l <<<"$calls")" -eq 3 ] || fail "not measured again twice: $calls"
grep -qF 'FAILED: BM_Rebuild/50: per_deed growth 8.86' <<<"$out" || fail "the run over is not named: $out"

# A growth held by a count the code reports (the list items one run of the
# estimate's computation visits, "visits"): the same on every machine, so
# its goal stands close to linear. The counts as the estimate's computation
# over 1, 10 and 50 deeds gave them: one pass over each deed's units
# (linear), and the buildings of every deed walked for each unit (units ×
# buildings), whose time per deed grew 1.07 times quiet and 1.94 beside a
# build, within the time's goal of 4.
cat > "$work/bench_count.cpp" <<'CPP'
// goal: BM_Compute/1 under 8 x BM_Baseline/5
// goal: BM_Compute visits count growth under 1.1
// goal: BM_Compute per_deed growth under 4
BENCHMARK(BM_Compute)->Arg(1)->Arg(10)->Arg(50);
CPP
computed() {  # file factor-of-runs factor-of-baseline visits/1 visits/10 visits/50 [ms/1 ms/10 ms/50]
  local runs
  runs=$("$py" - "$@" <<'PY'
import sys
f, b = float(sys.argv[2]), float(sys.argv[3])
visits = [int(v) for v in sys.argv[4:7]]
ms = [float(t) for t in (sys.argv[7:10] or ['0.45', '3.6', '17'])]
print('BM_Baseline/5:%r:ms' % (0.12 * b))
for n, v, t in zip((1, 10, 50), visits, ms):
    print('BM_Compute/%d:%r:ms:per_deed=%r:visits=%d' % (n, t * f, t * f / n / 1e3, v))
PY
)
  # shellcheck disable=SC2086
  report "$1" $runs
}
LINEAR="297 2502 12300"
QUADRATIC="362 6752 113552"
# One pass: passes, the count's growth beside its goal with its figures.
computed "$work/count-linear.json" 1 1 $LINEAR
judge "$work/bench_count.cpp" "$work/count-linear.json"
[ $rc -eq 0 ] || fail "one pass over the units: exit $rc, output: $out"
grep -qE '^  BM_Compute/50 visits count growth +0.828 +goal 1.1 \(246 per item, 297 at BM_Compute/1\)$' <<<"$out" ||
  fail "the count's growth not shown: $out"
# The quadratic walk, its time measured quiet (per deed 1.07 times) and
# beside a build (1.94 times): fails by its count, either way.
computed "$work/count-quadratic.json" 1 1 $QUADRATIC 0.645 5 34.5
judge "$work/bench_count.cpp" "$work/count-quadratic.json"
[ $rc -eq 1 ] || fail "the buildings walked for each unit: exit $rc (1 expected), output: $out"
grep -qF 'FAILED: BM_Compute/50: visits count growth 6.27 against BM_Compute/1, the goal 1.1' <<<"$out" ||
  fail "the quadratic walk is not named: $out"
grep -qE 'BM_Compute/50 per_deed growth +1.07 +goal 4 ' <<<"$out" ||
  fail "the time's growth (within its goal) not shown: $out"
computed "$work/count-quadratic-busy.json" 1 1.9 $QUADRATIC 0.645 6 62.6
judge "$work/bench_count.cpp" "$work/count-quadratic-busy.json"
[ $rc -eq 1 ] || fail "the quadratic walk beside a build: exit $rc (1 expected), output: $out"
grep -qE 'BM_Compute/50 per_deed growth +1.94 +goal 4 ' <<<"$out" || fail "the busy time's growth: $out"
# One pass on a machine twice as busy, slowed unevenly: passes.
computed "$work/count-linear-busy.json" 2.9 1.8 $LINEAR
judge "$work/bench_count.cpp" "$work/count-linear-busy.json"
[ $rc -eq 0 ] || fail "one pass beside a build: exit $rc, output: $out"
# A count that differs between the repetitions of a run counts nothing:
# fails, named.
computed "$work/count-other.json" 1 1 297 2502 99999
judge "$work/bench_count.cpp" "$work/count-linear.json" "$work/count-other.json"
[ $rc -eq 1 ] || fail "a count that differs: exit $rc (1 expected), output: $out"
grep -qF 'FAILED: BM_Compute/50: its count visits differs between its repetitions (12300, 99999)' <<<"$out" ||
  fail "the differing count is not named: $out"
# A count over its goal is not measured again (it would be over again);
# run by a made-up program, once.
cat > "$work/count_prog.py" <<'PY'
import json, os, re, sys
opt = dict(a[2:].split('=', 1) for a in sys.argv[1:] if a.startswith('--'))
with open(os.environ['BENCH_CALLS'], 'a') as f:
    f.write(opt['benchmark_filter'] + '\n')
every = {"BM_Baseline/5": (0.12, 0), "BM_Compute/1": (0.45, 362), "BM_Compute/10": (3.6, 6752),
         "BM_Compute/50": (17.0, 113552)}
runs = []
for i in range(int(opt['benchmark_repetitions'])):
    for n, (t, v) in every.items():
        if re.search(opt['benchmark_filter'], n):
            run = {"name": n, "run_name": n, "run_type": "iteration", "iterations": 1, "real_time": t,
                   "cpu_time": t, "time_unit": "ms"}
            if n.startswith("BM_Compute"):
                run.update(per_deed=t / int(n.split('/')[1]) / 1e3, visits=v)
            runs.append(run)
json.dump({"context": {}, "benchmarks": runs}, open(opt['benchmark_out'], 'w'))
PY
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$py" "$work/count_prog.py" > "$work/count_prog"
chmod +x "$work/count_prog"
rm -f "$work/count_calls.txt"
out="$(BENCH_CALLS="$work/count_calls.txt" "$py" "$check" --source "$work/bench_count.cpp" \
  --program "$work/count_prog" 2>&1)"; rc=$?
[ $rc -eq 1 ] || fail "the quadratic walk, run: exit $rc (1 expected), output: $out"
[ "$(wc -l <"$work/count_calls.txt")" -eq 1 ] || fail "a count over was measured again: $(cat "$work/count_calls.txt")"

# The repository's benchmark files: goals the guard reads, for every
# benchmark, against baselines the programs have.
for src in "$here"/bench/bench_*.cpp; do
  out="$("$py" "$check" --source "$src" --shared "$here/bench/BenchBaseline.cpp" --static 2>&1)" ||
    { echo "$out"; failures=$((failures + 1)); }
done

[ $failures -eq 0 ] && echo "check-bench: all cases passed"
exit $((failures > 0))
