#!/usr/bin/env python3
"""Holds a benchmark file to the goals it states.

Each bench/*.cpp states its goals in comment lines. A goal holds what does
not depend on the machine the benchmark runs on: a time against another
time measured in the same run, or how a time grows with the size of what
is worked on.

    // goal: BM_Name under 3 x BM_Baseline/20000
    // goal: BM_Name/1 under 2.5 x BM_CopyBaseline
    // goal: BM_Name growth under 1.5
    // goal: BM_Name per_deed growth under 1.5
    // goal: BM_Name visits count growth under 1.2
    // goal: BM_Name ratio under 1.5

"under F x BM_Base": the run's time is under F times the time of the run
BM_Base (a copy of the same data, or the fixed computation every benchmark
program has, BM_Baseline/<units>, of about the same size), measured in the
same run of the program, so that a slower or busier machine moves both.
"growth under G": the runs the goal names differ in their first argument,
a size; the time per item (the time over the size) of each run is under G
times that of the smallest size (1 for a cost that grows with the size and
no faster; a look-up gone linear in the size makes it grow with the size).
With a counter's name ("per_deed growth"), the counter of each run against
that of the smallest size instead. "visits count growth under 1.2": the
counter is a count the code reports of one run of the work (the list items
it visited, say), the same on every machine and every time: its figure per
item (the count over the size) of each run against that of the smallest
size. A time per item moves with the machine (1.07 quiet, 1.94 beside a
build for the same code), so its goal must be loose; a count does not
move, so its goal can stand close to 1 and see a walk that grew
quadratic at any load. A count that differs between the repetitions of a
run is no count and fails; a count over its goal is not measured again
(it would be over again). "ratio under 1.5", a counter's name
and no unit: the counter the run reports is under the figure (a ratio the
benchmark measures itself against a baseline it runs beside).

A goal names a benchmark, or one of its runs with leading arguments; of
each kind, the most specific goal that names a run counts. Every run has a
goal: a run no goal holds fails, as does the smallest size of a growth
goal without a goal of another kind (a constant cost added to every size
does not change the growth). A goal in units of time ("under 50 ms") fails:
it holds the machine, not the program.

The guard runs the program (or reads a report it wrote, --report) with
every benchmark warmed up first (its first, cold iterations are not timed
and do not decide how many iterations a measure takes), each run measured
three times in random order with the others, and takes each run's least
time (and least counters): the figure the machine gives when nothing else
takes it. A goal not met is tried again: the runs it
holds run again alone, twice at the most, each keeping its least figure
(a busy machine slows one run now and then; a cost gone wrong is over
every time). It prints each run's figure beside its goal and fails on a
goal not met, on a program that fails or a run that reports an error, on
a file that states no goal, and on a goal that names no run of the program
(a renamed benchmark).
"""
import argparse
import io
import json
import os
import re
import subprocess
import sys
import tempfile

GOAL_LINE = re.compile(r'^\s*//\s*goal:\s*(.*?)\s*$')
NUMBER = r'([0-9]+(?:\.[0-9]+)?)'
NAME = r'(BM_[A-Za-z0-9_]+(?:/[^\s]+)?)'
COUNTER = r'([a-z][a-z0-9_]*)'
BASELINE_GOAL = re.compile(r'^%s\s+under\s+%s\s*x\s+%s$' % (NAME, NUMBER, NAME))
GROWTH_GOAL = re.compile(r'^%s\s+(?:%s\s+)?growth\s+under\s+%s$' % (NAME, COUNTER, NUMBER))
COUNT_GOAL = re.compile(r'^%s\s+%s\s+count\s+growth\s+under\s+%s$' % (NAME, COUNTER, NUMBER))
COUNTER_GOAL = re.compile(r'^%s\s+%s\s+under\s+%s$' % (NAME, COUNTER, NUMBER))
TIME_GOAL = re.compile(r'^%s\s+under\s+%s\s*(ns|us|ms|s)$' % (NAME, NUMBER))
UNITS = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}
RERUNS = 2


class Goal:
    """One goal line: kind 'baseline' (a time against another run's),
    'growth' (of the time per item, or of a counter), 'count' (the growth of
    a count per item) or 'counter'."""

    def __init__(self, kind, name, limit, counter=None, baseline=None):
        self.kind, self.name, self.limit, self.counter, self.baseline = kind, name, limit, counter, baseline

    def key(self):
        return (self.kind, self.counter)

    def title(self):
        if self.kind == 'baseline':
            return '%s under %g x %s' % (self.name, self.limit, self.baseline)
        if self.kind == 'growth':
            return '%s %sgrowth under %g' % (self.name, self.counter + ' ' if self.counter else '', self.limit)
        if self.kind == 'count':
            return '%s %s count growth under %g' % (self.name, self.counter, self.limit)
        return '%s %s under %g' % (self.name, self.counter, self.limit)


def read_goals(source, title):
    """The goals a source file states, in its order, and the faults of goal
    lines that state none the guard can hold."""
    goals, faults = [], []
    with open(source, encoding='utf-8') as f:
        for line in f:
            m = GOAL_LINE.match(line)
            if not m:
                continue
            text = m.group(1)
            if (g := BASELINE_GOAL.match(text)):
                goals.append(Goal('baseline', g.group(1), float(g.group(2)), baseline=g.group(3)))
            elif (g := COUNT_GOAL.match(text)):
                goals.append(Goal('count', g.group(1), float(g.group(3)), counter=g.group(2)))
            elif (g := GROWTH_GOAL.match(text)):
                goals.append(Goal('growth', g.group(1), float(g.group(3)), counter=g.group(2)))
            elif (g := TIME_GOAL.match(text)):
                faults.append('%s: the goal "%s" is a time, which the machine decides: state it against a baseline '
                              'run beside it ("under 3 x BM_Baseline/20000") or as a growth' % (title, text))
            elif (g := COUNTER_GOAL.match(text)):
                goals.append(Goal('counter', g.group(1), float(g.group(3)), counter=g.group(2)))
            else:
                faults.append('%s: the goal "%s" is none the guard reads' % (title, text))
    return goals, faults


def registered(source):
    """The benchmarks the source file registers."""
    with open(source, encoding='utf-8') as f:
        text = f.read()
    # BENCHMARK(BM_Name), BENCHMARK_TEMPLATE(BM_Name, ...), and the names a
    # registration of its own gives ("BM_Name/...").
    return set(re.findall(r'\bBENCHMARK\w*\s*\(\s*(BM_[A-Za-z0-9_]+)', text)) | \
        set(re.findall(r'"(BM_[A-Za-z0-9_]+)', text))


def base_name(name):
    return re.split(r'[/<]', name, 1)[0]


def names_run(goal_name, run_name):
    return run_name == goal_name or run_name.startswith(goal_name + '/') or run_name.startswith(goal_name + '<')


def check_source(title, source, shared, goals, goal_faults, out):
    """Without running: the file states goals the guard reads, each naming a
    benchmark the file registers (a baseline may be one of the shared
    sources'), and every benchmark of the file has one. The number of
    faults."""
    faults = list(goal_faults)
    if not goals and not goal_faults:
        faults.append('%s states no goal (a comment line "// goal: BM_Name under 3 x BM_Baseline/20000")' % title)
    own = registered(source)
    others = set()
    for s in shared:
        others |= registered(s)
    baselines = set()
    for goal in goals:
        if base_name(goal.name) not in own:
            faults.append('%s: the goal %s names no benchmark of the file' % (title, goal.title()))
        if goal.baseline:
            baselines.add(base_name(goal.baseline))
            if base_name(goal.baseline) not in own | others:
                faults.append('%s: the goal %s names a baseline no benchmark program has' % (title, goal.title()))
    for name in sorted(own):
        if name not in baselines and not any(base_name(g.name) == name for g in goals):
            faults.append('%s: %s has no goal' % (title, name))
    for fault in faults:
        out.write('FAILED: %s\n' % fault)
    return len(faults)


def measured(report, runs=None):
    """The report's runs by name, in order: each run's least time (seconds)
    and least counters over its repetitions (and every value each counter
    took), or its error. Adds to runs when given (a run measured again keeps
    its least figures)."""
    runs = {} if runs is None else runs
    for run in report.get('benchmarks', []):
        if run.get('run_type', 'iteration') != 'iteration':
            continue  # the means, medians and fitted orders of the repetitions
        name = run.get('run_name') or run.get('name', '')
        entry = runs.setdefault(name, {'time': None, 'counters': {}, 'values': {}, 'error': None})
        if run.get('error_occurred'):
            entry['error'] = run.get('error_message', 'failed')
            continue
        unit = run.get('time_unit', 'ns')
        if unit not in UNITS:
            entry['error'] = 'unknown time unit %r' % unit
            continue
        seconds = float(run.get('real_time', 0.0)) * UNITS[unit]
        entry['time'] = seconds if entry['time'] is None else min(entry['time'], seconds)
        for key, value in run.items():
            if isinstance(value, (int, float)) and not isinstance(value, bool) and re.fullmatch(COUNTER, key) \
                    and key not in ('iterations', 'real_time', 'cpu_time', 'repetitions', 'repetition_index',
                                    'threads', 'family_index', 'per_family_instance_index'):
                old = entry['counters'].get(key)
                entry['counters'][key] = float(value) if old is None else min(old, float(value))
                entry['values'].setdefault(key, set()).add(float(value))
    return runs


def goal_of(run_name, goals, key):
    """The goal of the kind that names the run: the longest such name."""
    best = None
    for goal in goals:
        if goal.key() == key and names_run(goal.name, run_name):
            if best is None or len(goal.name) > len(best.name):
                best = goal
    return best


def size_of(run_name):
    """The size a run of a growth goal works on: its first argument."""
    rest = run_name[len(base_name(run_name)):]
    m = re.match(r'^/([0-9]+)(?:/|$)', rest)
    return int(m.group(1)) if m else None


def show(seconds):
    for unit, scale in (('s', 1.0), ('ms', 1e-3), ('us', 1e-6)):
        if seconds >= scale:
            return '%.3g %s' % (seconds / scale, unit)
    return '%.3g ns' % (seconds / 1e-9)


def judge(goals, runs):
    """Every figure the goals hold, each (run, title, figure, goal text,
    over), and the faults found, each (text, the runs to measure again)."""
    lines, faults, used = [], [], set()
    baselines = {g.baseline for g in goals if g.baseline}
    for name, run in runs.items():
        if run['error']:
            faults.append(('%s: %s' % (name, run['error']), [name]))
            used.update(g for g in goals if names_run(g.name, name))
            continue
        held = name in baselines
        if held:
            lines.append((name, name, show(run['time']), '(baseline)', False))
        goal = goal_of(name, goals, ('baseline', None))
        if goal:
            used.add(goal)
            held = True
            base = runs.get(goal.baseline)
            if not base or base['time'] is None:
                faults.append(('%s: its baseline %s did not run' % (name, goal.baseline), [name]))
            else:
                ratio = run['time'] / base['time'] if base['time'] > 0 else float('inf')
                over = ratio > goal.limit
                lines.append((name, name, show(run['time']),
                              '%5.2f x %s (%s), goal %g x' % (ratio, goal.baseline, show(base['time']), goal.limit),
                              over))
                if over:
                    faults.append(('%s: %s, %.2f times %s (%s) against the goal %g times'
                                   % (name, show(run['time']), ratio, goal.baseline, show(base['time']), goal.limit),
                                   [name, goal.baseline]))
        for counter in sorted({g.counter for g in goals if g.kind == 'counter'}):
            goal = goal_of(name, goals, ('counter', counter))
            if not goal:
                continue
            used.add(goal)
            held = True
            value = run['counters'].get(counter)
            if value is None:
                faults.append(('%s: reports no counter %s' % (name, counter), [name]))
                continue
            over = value > goal.limit
            lines.append((name, name + ' ' + counter, '%.4g' % value, 'goal %g' % goal.limit, over))
            if over:
                faults.append(('%s: %s %.4g against the goal %g' % (name, counter, value, goal.limit), [name]))
        for kind, counter in sorted({(g.kind, g.counter or '') for g in goals if g.kind in ('growth', 'count')}):
            goal = goal_of(name, goals, (kind, counter or None))
            if not goal:
                continue
            used.add(goal)
            family = [(size_of(n), n) for n in runs if goal_of(n, goals, goal.key()) is goal]
            if any(size is None for size, _ in family) or len({size for size, _ in family}) < 2:
                faults.append(('the goal %s names no runs of two sizes or more' % goal.title(), [name]))
                continue
            size0, first = min(family)
            size = size_of(name)
            if kind == 'count' and len(run['values'].get(counter, ())) > 1:
                faults.append(('%s: its count %s differs between its repetitions (%s): the work it counts is '
                               'not the same every time' % (name, counter, ', '.join(
                                   '%.0f' % v for v in sorted(run['values'][counter]))), []))
                continue
            if size == size0:
                continue  # the measure of the others; its own cost needs a goal of another kind
            held = True
            reference = runs[first]
            if counter:
                value, value0 = run['counters'].get(counter), reference['counters'].get(counter)
                if value is None or value0 is None:
                    faults.append(('%s: reports no counter %s' % (name if value is None else first, counter),
                                   [name, first]))
                    continue
                if kind == 'count':
                    value, value0 = value / size, value0 / size0
            else:
                if run['time'] is None or reference['time'] is None:
                    continue  # its error is told
                value, value0 = run['time'] / size, reference['time'] / size0
            growth = value / value0 if value0 > 0 else float('inf')
            over = growth > goal.limit
            if kind == 'count':
                what = '%s count growth' % counter
                against = 'goal %g (%.4g per item, %.4g at %s)' % (goal.limit, value, value0, first)
            else:
                what = (counter + ' ' if counter else 'per item ') + 'growth'
                against = 'goal %g (against %s)' % (goal.limit, first)
            lines.append((name, '%s %s' % (name, what), '%.3g' % growth, against, over))
            if over:
                # A count is the same every time: measuring it again changes nothing.
                faults.append(('%s: %s %.3g against %s, the goal %g' % (name, what, growth, first, goal.limit),
                               [] if kind == 'count' else [n for _, n in family]))
        if not held:
            lines.append((name, name, show(run['time']) if run['time'] is not None else '-', '(no goal)', True))
            faults.append(('%s: no goal holds this run' % name, []))
    for goal in goals:
        if goal not in used:
            faults.append(('the goal %s names no run of the program' % goal.title(), []))
    once = []
    for fault in faults:
        if fault[0] not in (f[0] for f in once):
            once.append(fault)
    return lines, once


def in_order(name):
    """A run's place in the printed table: by benchmark, then by size."""
    size = size_of(name)
    return (base_name(name), size if size is not None else -1, name)


def write(title, lines, faults, out):
    out.write('%s\n' % title)
    for _, label, figure, goal, over in sorted(lines, key=lambda line: in_order(line[0]) + (line[1],)):
        out.write('  %-58s %10s   %s%s\n' % (label, figure, goal, '   OVER' if over and goal != '(no goal)' else ''))
    for fault, _ in faults:
        out.write('  FAILED: %s\n' % fault)


def filter_of(names, exact):
    """A benchmark filter for every run of the named benchmarks, or for
    exactly the named runs (a name with its arguments is always exact)."""
    return '^(%s)$' % '|'.join(n + ('' if exact or '/' in n else '([/<].*)?') for n in sorted(names))


def run_program(program, args, names, exact=False):
    """Runs the benchmark program on the named benchmarks (their every run,
    or exactly the named runs): its JSON report (None when it failed or
    wrote none) and, on a failure, what it printed."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, 'report.json')
        command = [program, '--benchmark_out=' + out, '--benchmark_out_format=json',
                   '--benchmark_min_time=' + args.min_time, '--benchmark_min_warmup_time=' + args.warmup,
                   '--benchmark_repetitions=%d' % args.repetitions, '--benchmark_enable_random_interleaving=true',
                   '--benchmark_filter=' + filter_of(names, exact)]
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors='replace')
        if done.returncode == 0:
            try:
                with open(out, encoding='utf-8') as f:
                    return json.load(f), ''
            except (OSError, ValueError):
                pass
        return None, '%s\n(the program ended with %d)\n' % (done.stdout, done.returncode)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--source', required=True, help='the benchmark source file stating the goals')
    ap.add_argument('--shared', action='append', default=[],
                    help='a source of benchmarks every program has, which goals may name as baselines')
    ap.add_argument('--program', help='the benchmark program, run on the benchmarks of the source')
    ap.add_argument('--report', action='append',
                    help='a JSON report the program wrote, read instead of running it (more than one: '
                         'each run keeps its least figures)')
    ap.add_argument('--min-time', default='0.01', help='seconds each repetition of a run lasts at least')
    ap.add_argument('--warmup', default='0.01', help='seconds each benchmark runs untimed first')
    ap.add_argument('--repetitions', type=int, default=3, help='the times each run is measured (default 3)')
    ap.add_argument('--out', help='a file that gets the printed figures too')
    ap.add_argument('--static', action='store_true',
                    help='only check that the file states goals of the benchmarks it registers')
    args = ap.parse_args()
    title = os.path.splitext(os.path.basename(args.source))[0]
    goals, goal_faults = read_goals(args.source, title)
    text = io.StringIO()
    faults = 0
    if args.static:
        faults = check_source(title, args.source, args.shared, goals, goal_faults, text)
    elif args.report or args.program:
        runs, failed = {}, ''
        if args.report:
            for path in args.report:
                with open(path, encoding='utf-8') as f:
                    measured(json.load(f), runs)
        else:
            wanted = registered(args.source) | {g.baseline for g in goals if g.baseline}
            report, failed = run_program(args.program, args, wanted)
            if report is not None:
                measured(report, runs)
                # A goal not met: the runs it holds run again alone.
                for _ in range(RERUNS):
                    again = {n for _, involved in judge(goals, runs)[1] for n in involved
                             if n in runs and not runs[n]['error']}
                    if not again:
                        break
                    report, _ = run_program(args.program, args, again, exact=True)
                    if report is not None:
                        measured(report, runs)
        if failed:
            text.write(failed)
            text.write('%s\n  FAILED: the program ended without a report\n' % title)
            faults = 1
        else:
            lines, found = judge(goals, runs)
            found = [(f, []) for f in goal_faults] + found
            if not goals and not goal_faults:
                found.insert(0, ('%s states no goal (a comment line "// goal: BM_Name under 3 x BM_Baseline/20000")'
                                 % title, []))
            write(title, lines, found, text)
            faults = len(found)
    else:
        ap.error('--program or --report is needed')
    sys.stdout.write(text.getvalue())
    if args.out:
        os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
        with open(args.out, 'w', encoding='utf-8') as f:
            f.write(text.getvalue())
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
