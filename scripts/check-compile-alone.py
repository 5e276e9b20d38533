#!/usr/bin/env python3
"""Compiles files of the units on their own, as a build configured with
-DVESTORA_UNITY_BATCH=1 -DVESTORA_TEST_UNITY_BATCH=1 would, and fails on any
that does not compile so.

The build compiles a library's or a test program's files several to a unit
(cmake/Vestora.cmake), so a file that lacks an include can still compile
there because a file before it in its unit included the header. Each file
is compiled here with the flags and the precompiled header of its unit (as
the build's compile_commands.json gives them), syntax only.

    scripts/check-compile-alone.py [--build DIR] [--jobs N] [--all | --base REV | FILE...]

Which files:
- FILE...: those files;
- --all: every file of every unit;
- otherwise the files a change touches: every file of a unit that differs
  from the change's base (--base, else $VESTORA_CHANGE_BASE, else the commit
  where HEAD left main (origin/main or main), else, on main itself, HEAD's
  first parent: the files the last commit or merge brought) or is not yet
  committed, and every file of a unit that includes a touched header of the
  repository directly.

--build defaults to $VESTORA_BUILD_DIR, else build/ of the repository, and
must have been configured (its units generated); after a build the units'
precompiled headers are used. Exits 0 when every chosen file compiles, 1
when one does not (its errors shown), 2 when the build folder or git cannot
be used.
"""

import argparse
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys

# The shared reading of the units, beside this script; no byte code is left
# in the repository.
sys.dont_write_bytecode = True
from unit_files import QUOTED_INCLUDE, included_files  # noqa: E402

# Folders the build searches for quoted includes besides the file's own.
INCLUDE_ROOTS = ["", "tests"]
SHOWN_LINES = 25


class SetupError(Exception):
    pass


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return None


def unit_commands(build):
    """{file relative to the source folder: (arguments, directory)} for every
    file of a generated unit, with the unit's compile command."""
    path = os.path.join(build, "compile_commands.json")
    try:
        with open(path, encoding="utf-8") as f:
            entries = json.load(f)
    except (OSError, ValueError):
        raise SetupError(f"{path} is missing: configure the build first")
    commands = {}
    for entry in entries:
        unit = entry["file"]
        files = included_files(read(unit if os.path.isabs(unit) else os.path.join(entry["directory"], unit)))
        if files is None:
            continue
        args = entry.get("arguments") or shlex.split(entry["command"])
        kept = []
        skip = False
        for arg in args:
            if skip:
                skip = False
            elif arg in ("-o", "-c"):
                skip = True
            elif arg == unit:
                pass
            else:
                kept.append(arg)
        for included in files:
            commands.setdefault(included, (kept, entry["directory"]))
    return commands


def git(root, *args):
    done = subprocess.run(["git", "-C", root] + list(args), capture_output=True, text=True)
    return done.stdout.strip() if done.returncode == 0 else None


def change_base(root, given):
    """The commit the change is measured from."""
    base = given or os.environ.get("VESTORA_CHANGE_BASE")
    if base:
        if git(root, "rev-parse", "--verify", "--quiet", base + "^{commit}") is None:
            raise SetupError(f"the change's base {base} is no commit here")
        return base
    head = git(root, "rev-parse", "HEAD")
    if head is None:
        raise SetupError(f"{root} is no git checkout: name the files, or use --all")
    for main in ("origin/main", "main"):
        if git(root, "rev-parse", "--verify", "--quiet", main + "^{commit}") is None:
            continue
        fork = git(root, "merge-base", "HEAD", main)
        if fork and fork != head:
            return fork
        break
    return git(root, "rev-parse", "--verify", "--quiet", "HEAD^")


def touched_files(root, base):
    """Files (relative to root) that differ from base or are not committed."""
    files = set()
    if base is None:
        listed = git(root, "ls-files")
    else:
        listed = git(root, "diff", "--name-only", "--no-renames", base)
    if listed is None:
        raise SetupError(f"git cannot list what changed since {base}")
    files.update(listed.splitlines())
    files.update((git(root, "ls-files", "--others", "--exclude-standard") or "").splitlines())
    return {f for f in files if f}


def direct_includers(root, candidates, headers):
    """The candidates that include one of the headers directly."""
    found = set()
    for path in candidates:
        text = read(os.path.join(root, path))
        if not text:
            continue
        folder = os.path.dirname(path)
        for name in QUOTED_INCLUDE.findall(text):
            for base in [folder] + INCLUDE_ROOTS:
                resolved = os.path.normpath(os.path.join(base, name))
                if os.path.isfile(os.path.join(root, resolved)):
                    if resolved in headers:
                        found.add(path)
                    break
    return found


def compile_alone(root, path, command):
    args, directory = command
    done = subprocess.run(args + ["-fsyntax-only", os.path.join(root, path)], cwd=directory,
                          capture_output=True, text=True, errors="replace")
    return path, done.returncode, done.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--build", help="the configured build folder (default: $VESTORA_BUILD_DIR, else ROOT/build)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--all", action="store_true", help="every file of every unit")
    parser.add_argument("--base", help="the commit the change is measured from")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    build = os.path.abspath(args.build or os.environ.get("VESTORA_BUILD_DIR") or os.path.join(root, "build"))
    try:
        commands = unit_commands(build)
        if args.all:
            chosen = set(commands)
            what = "every file of the units"
        elif args.files:
            chosen = {os.path.relpath(os.path.abspath(f), root) for f in args.files}
            missing = sorted(chosen - set(commands))
            if missing:
                raise SetupError("no unit of the build holds " + ", ".join(missing))
            what = "the files named"
        else:
            base = change_base(root, args.base)
            touched = touched_files(root, base)
            headers = {f for f in touched if f.endswith(".h") and os.path.isfile(os.path.join(root, f))}
            chosen = {f for f in touched if f in commands}
            chosen |= direct_includers(root, set(commands) - chosen, headers)
            what = f"the files of the units changed since {base[:12] if base else 'the first commit'}" \
                   " and those that include a changed header"
    except SetupError as error:
        print(f"check-compile-alone: {error}", file=sys.stderr)
        return 2
    chosen = sorted(chosen)
    print(f"check-compile-alone: {len(chosen)} files ({what}), each compiled on its own")
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for path, code, errors in pool.map(lambda p: compile_alone(root, p, commands[p]), chosen):
            if code != 0:
                failed.append(path)
                lines = errors.rstrip("\n").split("\n")
                print(f"{path} does not compile on its own (a file before it in its unit gives it "
                      "what it lacks):")
                print("\n".join(lines[:SHOWN_LINES]))
                if len(lines) > SHOWN_LINES:
                    print(f"  … {len(lines) - SHOWN_LINES} more lines")
    if failed:
        print(f"check-compile-alone: {len(failed)} of {len(chosen)} files do not compile on their own: "
              + ", ".join(failed), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
