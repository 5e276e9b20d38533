#!/usr/bin/env python3
"""Holds a benchmark to the goals its source file states.

Each bench/*.cpp states its goals in comment lines of one form:

    // goal: BM_Name under 50 ms
    // goal: BM_Name/50 under 2.5 s
    // goal: BM_Name ratio under 1.5

A goal names a benchmark, or one of its runs with its arguments (the
most specific goal that names a run counts); a goal with a counter's name
and no unit holds that counter of the run (a figure the benchmark reports
itself, such as a ratio to a baseline it measures beside it) instead of its
time. The guard runs the benchmark
program briefly (or reads a report it wrote, --report), prints each run's
figure (its wall time per iteration) beside its goal, and fails when a
figure is ten times over its goal or more: it guards the order of growth,
not the time, which a busy machine changes. It fails as well when the
program fails or a run reports an error, when the file states no goal, and
when a goal names no run of the program (a renamed benchmark).
"""
import argparse
import io
import json
import os
import re
import subprocess
import sys
import tempfile

FACTOR = 10.0
GOAL = re.compile(r'^\s*//\s*goal:\s*(BM_[A-Za-z0-9_]+(?:/[^\s]+)?)\s+under\s+([0-9]+(?:\.[0-9]+)?)\s*(ns|us|ms|s)\b')
COUNTER_GOAL = re.compile(r'^\s*//\s*goal:\s*(BM_[A-Za-z0-9_]+(?:/[^\s]+)?)\s+([a-z][a-z0-9_]*)\s+under\s+([0-9]+(?:\.[0-9]+)?)\s*$')
UNITS = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}


def read_goals(source):
    """The goals of a source file, in the order stated: name -> seconds
    for a time goal, and (name, counter) -> limit for a counter's goal."""
    goals = {}
    with open(source, encoding='utf-8') as f:
        for line in f:
            m = GOAL.match(line)
            if m:
                goals[m.group(1)] = float(m.group(2)) * UNITS[m.group(3)]
                continue
            m = COUNTER_GOAL.match(line)
            if m:
                goals[(m.group(1), m.group(2))] = float(m.group(3))
    return goals


def goal_name(goal):
    """The benchmark or run a goal names."""
    return goal[0] if isinstance(goal, tuple) else goal


def goal_title(goal):
    return '%s %s' % goal if isinstance(goal, tuple) else goal


def registered(source):
    """The benchmarks the source file registers."""
    with open(source, encoding='utf-8') as f:
        text = f.read()
    # BENCHMARK(BM_Name), BENCHMARK_TEMPLATE(BM_Name, ...), and the names a
    # main of its own registers ("BM_Name/...").
    return set(re.findall(r'\bBENCHMARK\w*\s*\(\s*(BM_[A-Za-z0-9_]+)', text)) | \
        set(re.findall(r'"(BM_[A-Za-z0-9_]+)', text))


def check_source(title, source, goals, out):
    """Without running: the file states a goal, and each goal names a
    benchmark it registers. The number of faults."""
    faults = []
    if not goals:
        faults.append('%s states no goal (a comment line "// goal: BM_Name under 50 ms")' % title)
    names = registered(source)
    for goal in goals:
        if goal_name(goal).split('/')[0] not in names:
            faults.append('%s: the goal of %s names no benchmark of the file' % (title, goal_title(goal)))
    for fault in faults:
        out.write('FAILED: %s\n' % fault)
    return len(faults)


def goal_of(run_name, goals, counter=None):
    """The goal that names the run (of the counter, or of its time): its own
    name, else the longest goal naming the run's benchmark (a template's
    too) and some of its leading arguments."""
    best = None
    for goal in goals:
        if isinstance(goal, tuple) != (counter is not None) or (counter is not None and goal[1] != counter):
            continue
        name = goal_name(goal)
        if run_name == name or run_name.startswith(name + '/') or run_name.startswith(name + '<'):
            if best is None or len(name) > len(goal_name(best)):
                best = goal
    return best


def show(seconds):
    for unit, scale in (('s', 1.0), ('ms', 1e-3), ('us', 1e-6)):
        if seconds >= scale:
            return '%.3g %s' % (seconds / scale, unit)
    return '%.3g ns' % (seconds / 1e-9)


def judged(goals, run):
    """The figures of a run its goals hold, each (goal, counter, value): the
    counter none for the run's time (in seconds), the value none for a
    counter the run does not report."""
    name = run.get('run_name') or run.get('name', '')
    found = []
    unit = run.get('time_unit', 'ns')
    goal = goal_of(name, goals)
    if goal is not None and unit in UNITS:
        found.append((goal, None, float(run.get('real_time', 0.0)) * UNITS[unit]))
    for counter in sorted({g[1] for g in goals if isinstance(g, tuple)}):
        goal = goal_of(name, goals, counter)
        if goal is not None:
            value = run.get(counter)
            found.append((goal, counter, float(value) if isinstance(value, (int, float)) else None))
    return found


def check(title, goals, report, out):
    """Prints the figures beside their goals; the number of faults."""
    faults = []
    if not goals:
        faults.append('%s states no goal (a comment line "// goal: BM_Name under 50 ms")' % title)
    used = set()
    out.write('%s\n' % title)
    for run in report.get('benchmarks', []):
        if run.get('run_type', 'iteration') != 'iteration':
            continue  # the fitted order of growth and other aggregates
        name = run.get('run_name') or run.get('name', '')
        if run.get('error_occurred'):
            faults.append('%s: %s' % (name, run.get('error_message', 'failed')))
            continue
        unit = run.get('time_unit', 'ns')
        if unit not in UNITS:
            faults.append('%s: unknown time unit %r' % (name, unit))
            continue
        figure = float(run.get('real_time', 0.0)) * UNITS[unit]
        figures = judged(goals, run)
        if not any(counter is None for _, counter, _ in figures):
            out.write('  %-56s %10s   (no goal)\n' % (name, show(figure)))
        for goal, counter, value in figures:
            used.add(goal)
            if value is None:
                faults.append('%s: reports no counter %s' % (name, counter))
                continue
            ratio = value / goals[goal]
            verdict = '   TEN TIMES OVER' if ratio >= FACTOR else ''
            if counter is None:
                if verdict:
                    faults.append('%s: %s against the goal %s (%.1f times)' % (name, show(value), show(goals[goal]), ratio))
                out.write('  %-56s %10s   goal %-8s %6.2fx%s\n' % (name, show(value), show(goals[goal]), ratio, verdict))
            else:
                if verdict:
                    faults.append('%s: %s %.4g against the goal %.4g (%.1f times)' % (name, counter, value, goals[goal], ratio))
                out.write('  %-56s %10.4g   goal %-8.4g %6.2fx%s\n' % (name + ' ' + counter, value, goals[goal], ratio, verdict))
    for goal in goals:
        if goal not in used:
            faults.append('the goal of %s names no run of the program' % goal_title(goal))
    for fault in faults:
        out.write('  FAILED: %s\n' % fault)
    return len(faults)


RERUNS = 2


def run_program(program, min_time, only=None):
    """Runs the benchmark program briefly: its JSON report (None when it
    failed or wrote none) and, on a failure, what it printed."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, 'report.json')
        command = [program, '--benchmark_out=' + out, '--benchmark_out_format=json',
                   '--benchmark_min_time=' + min_time]
        if only:
            command.append('--benchmark_filter=' + only)
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors='replace')
        if done.returncode == 0:
            try:
                with open(out, encoding='utf-8') as f:
                    return json.load(f), ''
            except (OSError, ValueError):
                pass
        return None, '%s\n(the program ended with %d)\n' % (done.stdout, done.returncode)


def figures_over(goals, run):
    """Whether a run's time or one of its counters is ten times over its goal
    or more."""
    return any(value is not None and value / goals[goal] >= FACTOR for goal, _, value in judged(goals, run))


def over_the_margin(goals, report):
    """The names of the runs over the margin (errors are not run again)."""
    return [run.get('name', '') for run in report.get('benchmarks', [])
            if run.get('run_type', 'iteration') == 'iteration' and not run.get('error_occurred')
            and figures_over(goals, run)]


def keep_best(report, again):
    """Each run of the report that ran again keeps the better of its two
    figures (its time, and the counters with it)."""
    runs = {run.get('name', ''): run for run in again.get('benchmarks', [])
            if run.get('run_type', 'iteration') == 'iteration' and not run.get('error_occurred')}
    for i, run in enumerate(report.get('benchmarks', [])):
        other = runs.get(run.get('name', ''))
        if other is not None and run.get('time_unit') == other.get('time_unit') \
                and float(other.get('real_time', 0.0)) < float(run.get('real_time', 0.0)):
            report['benchmarks'][i] = other


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--source', required=True, help='the benchmark source file stating the goals')
    ap.add_argument('--program', help='the benchmark program to run briefly')
    ap.add_argument('--report', help='a JSON report the program wrote, read instead of running it')
    ap.add_argument('--min-time', default='0.01', help='seconds each benchmark runs at least (default 0.01)')
    ap.add_argument('--out', help='a file that gets the printed figures too')
    ap.add_argument('--static', action='store_true',
                    help='only check that the file states goals of benchmarks it registers')
    args = ap.parse_args()
    title = os.path.splitext(os.path.basename(args.source))[0]
    goals = read_goals(args.source)
    text = io.StringIO()
    faults = 0
    if args.static:
        faults = check_source(title, args.source, goals, text)
    elif args.report:
        with open(args.report, encoding='utf-8') as f:
            faults = check(title, goals, json.load(f), text)
    elif args.program:
        report, failed = run_program(args.program, args.min_time)
        if report is None:
            text.write(failed)
            text.write('%s\n  FAILED: the program ended without a report\n' % title)
            faults = 1
        else:
            # A run over the margin is run again alone, twice at the most, and
            # its best figure counts: a machine busy with the other tests
            # slows one run now and then, while an order of growth gone wrong
            # is over every time.
            for name in over_the_margin(goals, report):
                for _ in range(RERUNS):
                    again, _ = run_program(args.program, args.min_time, '^%s$' % re.escape(name))
                    if again is not None:
                        keep_best(report, again)
                    if name not in over_the_margin(goals, report):
                        break
            faults = check(title, goals, report, text)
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
