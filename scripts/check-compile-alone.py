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
  repository, directly or through other headers, at any depth.

A file's includes are followed as its unit's include folders resolve them.
After a build, the compiler's own record of what each unit read (ninja's
deps log, else the .d files beside the objects) is read too: a unit that
read a touched header, though none of its files reaches it by includes this
script can follow (an include through a macro), has all its files compiled.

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
import re
import shlex
import subprocess
import sys

# The shared reading of the units, beside this script; no byte code is left
# in the repository.
sys.dont_write_bytecode = True
from unit_files import included_files  # noqa: E402

# An include, quoted or in angle brackets; one that names a macro.
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.M)
MACRO_INCLUDE = re.compile(r'^\s*#\s*include\s+[A-Za-z_]', re.M)
SHOWN_LINES = 25


class SetupError(Exception):
    pass


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return None


class Unit:
    """One compile unit of the build: its compile command without the unit's
    own file and output, the folder it runs in, its object file and the
    folders its includes are searched in."""

    def __init__(self, args, directory, obj, include_dirs, forced):
        self.args = args
        self.directory = directory
        self.obj = obj
        self.include_dirs = include_dirs
        self.forced = forced
        self.files = []


def unit_commands(build):
    """{file relative to the source folder: its Unit} for every file of a
    generated unit."""
    path = os.path.join(build, "compile_commands.json")
    try:
        with open(path, encoding="utf-8") as f:
            entries = json.load(f)
    except (OSError, ValueError):
        raise SetupError(f"{path} is missing: configure the build first")
    commands = {}
    for entry in entries:
        unit = entry["file"]
        directory = entry["directory"]
        files = included_files(read(unit if os.path.isabs(unit) else os.path.join(directory, unit)))
        if files is None:
            continue
        args = entry.get("arguments") or shlex.split(entry["command"])
        kept = []
        obj = None
        include_dirs = []
        forced = []
        skip = None
        for arg in args:
            if skip:
                if skip == "-o":
                    obj = os.path.normpath(os.path.join(directory, arg))
                elif skip == "-include":
                    forced.append(os.path.normpath(os.path.join(directory, arg)))
                    kept.append(arg)
                elif skip in ("-I", "-iquote", "-isystem"):
                    include_dirs.append(os.path.normpath(os.path.join(directory, arg)))
                    kept.append(arg)
                skip = None
            elif arg in ("-o", "-c"):
                skip = arg
            elif arg == unit:
                pass
            else:
                kept.append(arg)
                if arg in ("-include", "-I", "-iquote", "-isystem"):
                    skip = arg
                elif arg.startswith("-I") or arg.startswith("-iquote"):
                    folder = arg[2:] if arg.startswith("-I") else arg[len("-iquote"):]
                    include_dirs.append(os.path.normpath(os.path.join(directory, folder)))
        record = Unit(kept, directory, obj, tuple(include_dirs), forced)
        for included in files:
            if included not in commands:
                commands[included] = record
                record.files.append(included)
    return commands


class Includes:
    """The files of the repository that a file includes, directly or through
    other files, resolved as its unit's include folders resolve them."""

    def __init__(self, root):
        self.root = root
        self.direct = {}
        self.reach = {}
        self.macro = {}

    def resolve(self, path, quoted, name, dirs):
        """The repository file (relative) an include names, or None."""
        folders = ([os.path.dirname(os.path.join(self.root, path))] if quoted else []) + list(dirs)
        for folder in folders:
            candidate = os.path.normpath(os.path.join(folder, name))
            if os.path.isfile(candidate):
                relative = os.path.relpath(candidate, self.root)
                return None if relative.startswith("..") else relative
        return None

    def direct_of(self, path, dirs):
        key = (path, dirs)
        if key not in self.direct:
            text = read(os.path.join(self.root, path)) or ""
            self.macro[path] = MACRO_INCLUDE.search(text) is not None
            found = []
            for mark, name in INCLUDE.findall(text):
                resolved = self.resolve(path, mark == '"', name, dirs)
                if resolved:
                    found.append(resolved)
            self.direct[key] = found
        return self.direct[key]

    def of(self, path, dirs):
        """Every repository file the file reads through its includes."""
        key = (path, dirs)
        if key not in self.reach:
            seen = set()
            todo = list(self.direct_of(path, dirs))
            while todo:
                f = todo.pop()
                if f in seen:
                    continue
                seen.add(f)
                todo.extend(self.direct_of(f, dirs))
            self.reach[key] = seen
        return self.reach[key]

    def opaque(self, path, dirs):
        """Whether the file or one it reaches includes a header named by a
        macro, which is not followed here."""
        self.direct_of(path, dirs)
        return any(self.macro.get(f) for f in {path} | self.of(path, dirs))


def compiler_deps(build):
    """{object file: the files its compile read} from the compiler's
    dependency files as the build keeps them (ninja's deps log, else the .d
    files beside the objects), all paths absolute; empty before a build."""
    deps = {}
    if os.path.isfile(os.path.join(build, "build.ninja")):
        done = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True,
                              errors="replace")
        if done.returncode != 0:
            return deps
        current = None
        for line in done.stdout.splitlines():
            if not line.strip():
                current = None
            elif not line[0].isspace() and ": #deps " in line:
                current = set()
                deps[os.path.normpath(os.path.join(build, line.split(": #deps ")[0]))] = current
            elif current is not None:
                current.add(os.path.normpath(os.path.join(build, line.strip())))
        return deps
    for folder, _, names in os.walk(build):
        for name in names:
            if not name.endswith(".d"):
                continue
            text = (read(os.path.join(folder, name)) or "").replace("\\\n", " ")
            _, _, listed = text.partition(": ")
            deps[os.path.join(folder, name[:-2])] = {
                os.path.normpath(os.path.join(build, p)) for p in shlex.split(listed.replace("\n", " "))}
    return deps


def header_includers(root, build, commands, headers):
    """The files of the units that read one of the headers through their
    includes, at any depth. Where a unit's compile read one (the compiler's
    record), also its files with an include through a macro, and, should no
    file of it reach that header by the includes followed here, all of its
    files."""
    includes = Includes(root)
    found = set()
    for path, unit in commands.items():
        if includes.of(path, unit.include_dirs) & headers:
            found.add(path)
    wanted = {os.path.join(root, h) for h in headers}
    units = {id(u): u for u in commands.values()}
    deps = compiler_deps(build)
    for unit in units.values():
        read_by_unit = deps.get(unit.obj, set()) & wanted
        if not read_by_unit:
            continue
        # Headers of the precompiled header come to every file of the unit
        # alone as well.
        reached = set()
        for forced in unit.forced:
            for mark, name in INCLUDE.findall(read(forced) or ""):
                resolved = includes.resolve(os.path.relpath(forced, root), mark == '"', name, unit.include_dirs)
                if resolved:
                    reached |= {resolved} | includes.of(resolved, unit.include_dirs)
        for path in unit.files:
            reached |= includes.of(path, unit.include_dirs)
        opaque = {p for p in unit.files if includes.opaque(p, unit.include_dirs)}
        found |= opaque
        if not opaque and {os.path.relpath(h, root) for h in read_by_unit} - reached:
            found.update(unit.files)
    return found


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


def compile_alone(root, path, unit):
    done = subprocess.run(unit.args + ["-fsyntax-only", os.path.join(root, path)], cwd=unit.directory,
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
            chosen |= header_includers(root, build, commands, headers)
            what = f"the files of the units changed since {base[:12] if base else 'the first commit'}" \
                   " and those that include a changed header, at any depth"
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
