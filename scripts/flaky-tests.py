#!/usr/bin/env python3
"""Lists the tests of a CTest log (run with --output-on-failure and
--repeat until-pass:2) that failed and then passed on their second run:
under the heading "Flaky tests", each with the output of its first failure.
CTest's summary line ("N% tests passed, ...") is repeated as the last line,
so that a reader of the run's end still finds it there. Prints nothing when
no test was flaky."""
import re
import sys

RESULT = re.compile(r"^\s*(?:\d+/\d+ )?Test\s+#(\d+): (\S+) \.*\s*(\*\*\*)?(\S.*?)\s+[\d.]+ sec\s*$")
START = re.compile(r"^\s*Start\s+\d+: ")
SUMMARY = re.compile(r"^\d+% tests passed, \d+ tests? failed out of \d+")


def main(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    first_failure = {}  # test number -> (name, output lines)
    passed_after_failure = []
    summary = None
    i = 0
    while i < len(lines):
        line = lines[i]
        if SUMMARY.match(line):
            summary = line
        m = RESULT.match(line)
        if not m:
            i += 1
            continue
        number, name, marked, state = m.group(1), m.group(2), m.group(3), m.group(4)
        failed = bool(marked) or not state.startswith("Passed")
        i += 1
        if failed:
            output = []
            while i < len(lines) and not RESULT.match(lines[i]) and not START.match(lines[i]) \
                    and not SUMMARY.match(lines[i]):
                output.append(lines[i])
                i += 1
            if number not in first_failure:
                first_failure[number] = (name, line.strip(), output)
        elif number in first_failure and number not in passed_after_failure:
            passed_after_failure.append(number)
    if not passed_after_failure:
        return 0
    print()
    print("Flaky tests (failed, then passed when run again): %d" % len(passed_after_failure))
    for number in passed_after_failure:
        name, result, output = first_failure[number]
        print()
        print("--- %s: first run: %s" % (name, result))
        while output and not output[-1].strip():
            output.pop()
        for out in output:
            print(out)
    print()
    if summary:
        print(summary)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
