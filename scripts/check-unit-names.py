#!/usr/bin/env python3
"""Checks that the files of one library or test program can share a compile
unit and still compile and bind as each file alone.

The build compiles a library's files eight to a unit and a test program's
sixteen to a unit (cmake/Vestora.cmake), so a file's private names (in an
unnamed namespace, or declared static) and its macros are seen by the files
after it in its unit. Which files share a unit changes whenever a file is
added or removed, so the rule holds for every pair of files of the group:

- no two files of one library or test program define the same file-private
  name (function, class, struct, union, enum, enumerator of an unscoped enum,
  type alias, variable or constant) in the same namespace;
- no file-private name is also a name that a header of the group's own folder
  (and, for the test programs, of tests/support) declares at namespace scope:
  a call meant for the shared one could bind to the private one;
- no file leaves a macro defined at its end (#undef what it #defines).

The groups are read from CMakeLists.txt: every vestora_library(name folder)
and vestora_tests(folder lib). The declarations are read with Universal
Ctags.

    scripts/check-unit-names.py [--root DIR]

Exits 0 when nothing is found, 1 when something is (each place listed), 2
when ctags cannot be run.
"""

import argparse
import glob
import json
import os
import re
import subprocess
import sys
from collections import defaultdict

PRIVATE_KINDS = {"function", "prototype", "class", "struct", "union", "enum",
                 "enumerator", "typedef", "variable", "externvar"}
HEADER_KINDS = PRIVATE_KINDS - {"enumerator"}
# Macros of the test framework that ctags reads as function definitions.
FRAMEWORK_MACROS = {
    "TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P",
    "TYPED_TEST_SUITE", "TYPED_TEST_SUITE_P", "REGISTER_TYPED_TEST_SUITE_P",
    "INSTANTIATE_TEST_SUITE_P", "INSTANTIATE_TYPED_TEST_SUITE_P",
    "GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST", "BENCHMARK",
    "FRIEND_TEST", "MOCK_METHOD",
}
# Names the test framework looks up by argument type (its value printer):
# each file's own takes its own type, so they never meet.
LOOKED_UP_BY_TYPE = {"PrintTo"}
LIBRARY = re.compile(r"^\s*vestora_library\(\s*(\S+)\s+(\S+)", re.M)
TESTS = re.compile(r"^\s*vestora_tests\(\s*(\S+)", re.M)
DEFINE = re.compile(r"^\s*#\s*define\s+([A-Za-z_]\w*)")
UNDEF = re.compile(r"^\s*#\s*undef\s+([A-Za-z_]\w*)")


def groups(root):
    """(label, folder, extra header folders) of every unit-compiled group."""
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
        text = f.read()
    found = []
    for name, folder in LIBRARY.findall(text):
        found.append((name, folder, []))
    for folder in TESTS.findall(text):
        found.append(("test_" + folder.replace("/", "_").lower(),
                      "tests/" + folder, ["tests/support"]))
    return found


def ctags(root, files):
    if not files:
        return []
    cmd = ["ctags", "--output-format=json", "--fields=+KsSZzFEpn",
           "--extras=+F", "--kinds-C++=+lpxz", "--language-force=C++",
           "-f", "-"] + files
    out = subprocess.run(cmd, cwd=root, capture_output=True, check=True,
                         text=True, errors="replace").stdout
    tags = []
    for line in out.splitlines():
        try:
            tag = json.loads(line)
        except json.JSONDecodeError:
            continue
        if tag.get("_type") == "tag":
            tags.append(tag)
    return tags


def split_scope(scope):
    return [part for part in scope.split("::") if part] if scope else []


def is_anon(part):
    return part.startswith("__anon")


def scoped_enums(root, path):
    """Names of the enums a file declares as enum class/struct."""
    try:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return set()
    return set(re.findall(r"\benum\s+(?:class|struct)\s+([A-Za-z_]\w*)", text))


def private_names(root, tags):
    """file -> {(namespace, name): line} of the file-private names."""
    result = defaultdict(dict)
    enums_of = {}
    for tag in tags:
        kind = tag.get("kind")
        name = tag.get("name", "")
        if kind not in PRIVATE_KINDS or name.startswith("__anon"):
            continue
        if name in FRAMEWORK_MACROS or name in LOOKED_UP_BY_TYPE or name.startswith("operator"):
            continue
        parts = split_scope(tag.get("scope", ""))
        scope_kind = tag.get("scopeKind", "")
        path = tag["path"]
        if kind == "enumerator":
            # An unscoped enum's enumerators belong to the enum's namespace.
            if scope_kind != "enum" or not parts:
                continue
            if path not in enums_of:
                enums_of[path] = scoped_enums(root, path)
            if parts[-1] in enums_of[path]:
                continue
            parts = parts[:-1]
            scope_kind = "namespace" if parts else ""
        if parts and scope_kind != "namespace":
            continue  # a member, a local, a parameter
        in_anon = any(is_anon(p) for p in parts)
        static = bool(tag.get("file")) and kind in ("function", "prototype", "variable")
        if not (in_anon or static):
            continue
        namespace = "::".join(p for p in parts if not is_anon(p))
        line = tag.get("line", 0)
        key = (namespace, name)
        if key not in result[path] or line < result[path][key]:
            result[path][key] = line
    return result


def header_names(tags):
    """{name: (header, line)} of what the headers declare at namespace scope
    (in any namespace: a file that uses one with a using-directive meets a
    private name of another file of its unit)."""
    result = {}
    for tag in tags:
        kind = tag.get("kind")
        name = tag.get("name", "")
        if kind not in HEADER_KINDS or name.startswith("__anon"):
            continue
        parts = split_scope(tag.get("scope", ""))
        if parts and tag.get("scopeKind") != "namespace":
            continue
        namespace = "::".join(p for p in parts if not is_anon(p))
        result.setdefault(name, (tag["path"], tag.get("line", 0)))
    return result


def left_macros(root, path):
    """Macros a file defines and leaves defined at its end, with their lines."""
    defined = {}
    try:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.read().split("\n")
    except OSError:
        return []
    joined = []
    i = 0
    while i < len(lines):
        line, number = lines[i], i + 1
        while line.endswith("\\") and i + 1 < len(lines):
            i += 1
            line = line[:-1] + lines[i]
        joined.append((number, line))
        i += 1
    for number, line in joined:
        m = DEFINE.match(line)
        if m:
            defined[m.group(1)] = number
            continue
        m = UNDEF.match(line)
        if m:
            defined.pop(m.group(1), None)
    return sorted(defined.items(), key=lambda item: item[1])


def check_group(label, files, headers, private, shared_tags, root):
    faults = []
    shared = header_names([t for t in shared_tags if t["path"] in headers])
    owners = defaultdict(list)
    for path in files:
        for key, line in private.get(path, {}).items():
            owners[key].append((path, line))
    for (namespace, name), places in sorted(owners.items()):
        shown = (namespace + "::" if namespace else "") + name
        if len(places) > 1:
            where = ", ".join(f"{p}:{l}" for p, l in places)
            faults.append(f"{label}: file-private '{shown}' is defined by more than one file: {where}")
        if name in shared:
            header, hline = shared[name]
            for path, line in places:
                faults.append(f"{label}: file-private '{shown}' at {path}:{line} has the name of "
                              f"a shared declaration at {header}:{hline}")
    for path in files:
        for name, line in left_macros(root, path):
            faults.append(f"{label}: {path}:{line} leaves the macro '{name}' defined at its end")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    try:
        subprocess.run(["ctags", "--version"], capture_output=True, check=True)
    except (OSError, subprocess.CalledProcessError):
        print("check-unit-names: Universal Ctags (ctags) cannot be run", file=sys.stderr)
        return 2
    plan = []
    for label, folder, extra in groups(root):
        files = sorted(os.path.relpath(p, root) for p in glob.glob(os.path.join(root, folder, "*.cpp")))
        headers = set(os.path.relpath(p, root) for d in [folder] + extra
                      for p in glob.glob(os.path.join(root, d, "*.h")))
        if files:
            plan.append((label, files, headers))
    all_files = sorted({f for _, files, _ in plan for f in files})
    all_headers = sorted({h for _, _, headers in plan for h in headers})
    private = private_names(root, ctags(root, all_files))
    shared_tags = ctags(root, all_headers)
    faults = []
    for label, files, headers in plan:
        faults.extend(check_group(label, files, headers, private, shared_tags, root))
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-unit-names: {len(faults)} places where files of one unit would meet "
              "(rename one, or share one definition)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
