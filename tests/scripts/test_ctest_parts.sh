#!/usr/bin/env bash
# usage: test_ctest_parts.sh <build folder>
# The CTest entries of test_shell (cmake/Vestora.cmake, vestora_tests with
# PARTS): every test of the program runs in exactly one entry and, where an
# entry is sharded, in exactly one of its shards; the tests that run the
# program as processes of their own (suites "Program...") run in entries of
# such tests alone, which CTest starts right after the fuzz test (their cost
# above every other entry's but run_fuzz's); each entry has folders of its
# own.
set -uo pipefail
build="$(cd "$1" && pwd)" || exit 2
program="$build/tests/test_shell"
if [ ! -x "$program" ]; then
  echo "FAILED: no test program $program: build the target test_shell"
  exit 1
fi
(cd "$build" && ctest --show-only=json-v1) >"$build/Testing/ctest-parts.json" 2>/dev/null || {
  echo "FAILED: ctest --show-only=json-v1 in $build"
  exit 1
}
python3 - "$build/Testing/ctest-parts.json" "$program" <<'EOF'
import json
import os
import subprocess
import sys

with open(sys.argv[1], encoding="utf-8") as f:
    tests = json.load(f)["tests"]
program = sys.argv[2]
failures = []


def listed(filter_text=None):
    """The program's tests (suite.name), as GoogleTest lists them."""
    args = [program, "--gtest_list_tests"]
    if filter_text:
        args.append("--gtest_filter=" + filter_text)
    out = subprocess.run(args, capture_output=True, text=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
    names, suite = [], None
    for line in out.splitlines():
        if not line.strip() or line.startswith("Running main") or line.startswith("Note:"):
            continue
        if not line.startswith(" "):
            suite = line.strip()
        else:
            names.append(suite + line.strip().split("#")[0].strip())
    return names


def props(test):
    out = {}
    for p in test.get("properties", []):
        out[p["name"]] = p["value"]
    return out


entries = {}
costs = {}
for t in tests:
    p = props(t)
    costs[t["name"]] = float(p.get("COST", 0))
    command = t.get("command") or []
    if not command or command[0] != program:
        continue
    env = dict(item.split("=", 1) for item in p.get("ENVIRONMENT", []))
    filt = next((a.split("=", 1)[1] for a in command if a.startswith("--gtest_filter=")), None)
    shard = (int(env.get("GTEST_SHARD_INDEX", 0)), int(env.get("GTEST_TOTAL_SHARDS", 1)))
    entries[t["name"]] = (filt, shard, env.get("TMPDIR"), env.get("XDG_DATA_HOME"), env.get("XDG_CONFIG_HOME"))

every = listed()
if not every:
    failures.append("the program lists no test")
if "test_shell" not in entries:
    failures.append("no CTest entry test_shell")

# Where each test runs: entry (and shard) by entry; GoogleTest gives the
# n-th test its filter selects to shard n modulo the shards.
runs = {name: [] for name in every}
for name, (filt, (index, count), *_folders) in entries.items():
    chosen = listed(filt)
    for n, test in enumerate(chosen):
        if n % count == index:
            runs.setdefault(test, []).append(name)
for test, where in sorted(runs.items()):
    if len(where) != 1:
        failures.append(f"{test} runs in {len(where)} entries: {where}")

# The process tests: in entries of their own, started right after run_fuzz.
process_entries = {e for t, where in runs.items() if t.startswith("Program") for e in where}
others = [n for n in costs if n not in process_entries and n != "run_fuzz"]
for e in sorted(process_entries):
    mixed = [t for t, where in runs.items() if e in where and not t.startswith("Program")]
    if mixed:
        failures.append(f"{e} runs the program's process tests beside others: {mixed[:3]}")
    late = [o for o in others if costs[o] >= costs[e]]
    if late:
        failures.append(f"{e} (cost {costs[e]:g}) is not started before {late[:3]}")

# Folders of their own.
for i, key in enumerate(("TMPDIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME")):
    seen = {}
    for name, values in entries.items():
        folder = values[2 + i]
        if folder in seen:
            failures.append(f"{name} and {seen[folder]} share {key} {folder}")
        seen[folder] = name

for f in failures:
    print("FAILED: " + f)
if failures:
    sys.exit(1)
print("every test of test_shell runs once, in one of " + ", ".join(sorted(entries)) +
      "; the process tests in " + ", ".join(sorted(process_entries)))
EOF
