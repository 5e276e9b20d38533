#!/usr/bin/env python3
"""Checks every include of the program's sources against the layer order of
the README.

The README's table between the markers <!-- layers --> and <!-- /layers -->
names each layer (a folder of the repository) and the layers it builds on.
A file of a layer may include files of its own layer and of every layer it
builds on, directly or through others; any other include of a file of the
repository runs against the order and is reported with its place, as is an
include of a source file in a folder the table does not name. Includes of
files outside the repository (the standard library, Qt, the system) and of
data compiled in (the cursors' pictures) are not this check's business, and
neither are the files of folders the table does not name (tests, benchmarks,
fuzz targets).

    scripts/check-layers.py [--root DIR] [--quiet]

Exits 0 when no include runs against the order, 1 when some do, 2 when the
README has no readable table.
"""

import argparse
import os
import re
import sys

MARK_BEGIN = "<!-- layers -->"
MARK_END = "<!-- /layers -->"
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
CODE = re.compile(r"`([^`]+)`")


class TableError(Exception):
    pass


def read_table(readme):
    """The layers in the README's order, each with the layers it builds on."""
    try:
        with open(readme, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        raise TableError(f"{readme}: {e.strerror}")
    begin, end = text.find(MARK_BEGIN), text.find(MARK_END)
    if begin < 0 or end < begin:
        raise TableError(f"{readme}: no layer table between {MARK_BEGIN} and {MARK_END}")
    layers = {}
    order = []
    for line in text[begin + len(MARK_BEGIN):end].splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 2:
            continue
        names = CODE.findall(cells[0])
        if len(names) != 1:
            continue  # the header and the rule under it
        layer = names[0].strip("/")
        if layer in layers:
            raise TableError(f"{readme}: layer {layer} named twice")
        below = [b.strip("/") for b in CODE.findall(cells[1])]
        for b in below:
            if b not in layers:
                raise TableError(f"{readme}: {layer} builds on {b}, which is not named above it")
        layers[layer] = below
        order.append(layer)
    if not order:
        raise TableError(f"{readme}: the layer table names no layer")
    return order, layers


def allowed_sets(order, layers):
    """For each layer, itself and every layer it builds on, at any depth."""
    reach = {}
    for layer in order:  # a layer builds only on layers named above it
        s = {layer}
        for b in layers[layer]:
            s |= reach[b]
        reach[layer] = s
    return reach


def layer_of(path, order):
    """The layer a repository path belongs to: the longest layer folder that
    holds it; None outside every layer."""
    best = None
    for layer in order:
        if path == layer or path.startswith(layer + "/"):
            if best is None or len(layer) > len(best):
                best = layer
    return best


def check(root, order, layers):
    reach = allowed_sets(order, layers)
    faults = []
    for layer in order:
        top = os.path.join(root, layer)
        for folder, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                own = layer_of(rel, order)
                if own != layer:
                    continue  # a folder of a deeper layer, checked as that one
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        if not target.endswith(SOURCE_SUFFIXES):
                            continue  # data compiled in, such as the cursors' pictures
                        if not os.path.isfile(os.path.join(root, target)):
                            continue  # outside the repository (or beside the file)
                        theirs = layer_of(target, order)
                        if theirs is None:
                            faults.append((rel, number, target, f"{target} lies in no layer of the table"))
                        elif theirs not in reach[own]:
                            faults.append((rel, number, target, f"{own} does not build on {theirs}"))
    return faults


def main(argv):
    parser = argparse.ArgumentParser(description="Checks includes against the README's layer order.")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."),
                        help="the repository's folder (default: the one of this script)")
    parser.add_argument("--quiet", action="store_true", help="print only the faults")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    try:
        order, layers = read_table(os.path.join(root, "README.md"))
    except TableError as e:
        print(f"check-layers: {e}", file=sys.stderr)
        return 2
    faults = check(root, order, layers)
    for rel, number, target, why in faults:
        print(f"{rel}:{number}: includes {target}: {why}")
    if faults:
        print(f"check-layers: {len(faults)} include(s) against the layer order of README.md", file=sys.stderr)
        return 1
    if not args.quiet:
        print(f"check-layers: the includes of {len(order)} layers follow the layer order of README.md")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
