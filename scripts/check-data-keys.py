#!/usr/bin/env python3
"""Checks that every data key the program's sources write as a literal names
items some data class declares.

A data object finds its items by name: a misspelt key in a call such as
GetDouble("Opotrebeni.Stari") reads the item's empty default (0, "", no
list) instead of the valuer's value, and nothing says so. This check reads
the program's sources (every folder but tests, benchmarks, fuzz targets and
build folders) and gathers

- the declared items: the names of the item tables of the data classes
  ({"Name", DT_...} entries) and of items inserted by name
  (InsertItem("Name", ...));
- the keys: the first argument of a typed accessor of a data object
  (GetDouble, SetString, GetList, CreateDataObject and their siblings) when
  it is a string literal.

A key is a path of item names joined by "."; each of its components but the
index components ("%" for the index argument, "#N" for element N) must be
an item some data class declares. A key that is not is reported with its
place. Comments are not read.

    scripts/check-data-keys.py [--root DIR] [--quiet]

Exits 0 when every key names declared items, 1 when some do not.
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cc", ".cpp")
# Folders of the root that hold no program code.
SKIPPED = {"tests", "bench", "fuzz", "build", "cmake", "scripts", "resources", ".git", ".ci"}

STRING = r'"((?:[^"\\\n]|\\.)*)"'
ITEM_ENTRY = re.compile(r"\{\s*" + STRING + r"\s*,\s*DT_[A-Z0-9_]+")
INSERTED_ITEM = re.compile(r"\bInsertItem\s*\(\s*" + STRING)
TYPES = ("Bool|Byte|Word|Dword|Qword|Int8|Int16|Int32|Int64|Double|String|BookCode|RichString|RichText|"
         "Template|Expression|List|Bundle|ListClass|Pointer|Basic|File|DataObject")
ACCESSOR = re.compile(r"\b((?:Get|Set)(?:" + TYPES + r")|CreateDataObject)\s*\(\s*" + STRING + r"\s*[,)]")
# Comments, with the literals matched first so that "//" inside one stays.
COMMENT_OR_LITERAL = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.S)


def without_comments(text):
    """The text with its comments blanked (their line breaks kept)."""
    def blank(m):
        s = m.group(0)
        if s.startswith("//") or s.startswith("/*"):
            return re.sub(r"[^\n]", " ", s)
        return s
    return COMMENT_OR_LITERAL.sub(blank, text)


def sources(root):
    for top in sorted(os.listdir(root)):
        path = os.path.join(root, top)
        if top in SKIPPED or top.startswith("build") or not os.path.isdir(path):
            continue
        for folder, dirs, files in os.walk(path):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(folder, name)


INDEX = re.compile(r"%|#[0-9]+")


def unescape(literal):
    return re.sub(r"\\(.)", r"\1", literal)


def scan(root):
    """(declared item names, [(file, line, accessor, key)])"""
    declared = set()
    keys = []
    for path in sources(root):
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = without_comments(f.read())
        except OSError as e:
            print(f"{path}: {e.strerror}", file=sys.stderr)
            continue
        for m in ITEM_ENTRY.finditer(text):
            declared.add(unescape(m.group(1)))
        for m in INSERTED_ITEM.finditer(text):
            declared.add(unescape(m.group(1)))
        rel = os.path.relpath(path, root)
        for m in ACCESSOR.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            keys.append((rel, line, m.group(1), unescape(m.group(2))))
    return declared, keys


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    declared, keys = scan(root)
    faults = 0
    for rel, line, accessor, key in keys:
        missing = [c for c in key.split(".") if c not in declared and not INDEX.fullmatch(c)]
        if missing:
            faults += 1
            names = ", ".join(f'"{c}"' for c in missing)
            print(f'{rel}:{line}: {accessor}("{key}"): no data class declares {names}')
    if faults:
        print(f"check-data-keys: {faults} key(s) name no declared item")
        return 1
    if not args.quiet:
        print(f"check-data-keys: {len(keys)} keys, every one names declared items")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
