#!/usr/bin/env python3
"""Rewrites a UTF-8 C++ source so that its plain string and character
literals hold code page 1250 bytes as octal escapes.

The program's texts are code page 1250. g++ gets there with
-fexec-charset=CP1250; clang writes UTF-8 literals only, so the fuzz build
compiles sources passed through this filter. Prefixed literals (u8, u, U, L)
keep their Unicode meaning and are copied unchanged, as are comments and
everything outside literals.

usage: cp1250-literals.py SOURCE TARGET
       cp1250-literals.py --list FILE   (lines "SOURCE<TAB>TARGET"; each target
                                         is written beside and renamed in)
       cp1250-literals.py --mirror ROOT DEST
                                        (the tree of ROOT without its build
                                         folders, .git, tests and bench, into
                                         DEST: sources converted, other files
                                         copied; a file whose copy is not
                                         older than it is left alone)
"""
import os
import shutil
import sys

SOURCE_SUFFIXES = (".h", ".cpp", ".c")
MIRROR_SKIPPED = {".git", "tests", "bench"}


def mirror(root: str, dest: str) -> None:
    """One process for the whole tree: a process per file (a copy, a folder
    made) costs more than the conversion itself."""
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        if rel == ".":
            dirs[:] = [d for d in dirs if d not in MIRROR_SKIPPED and not d.startswith("build")]
        out_folder = os.path.join(dest, rel)
        os.makedirs(out_folder, exist_ok=True)
        for name in files:
            src = os.path.join(folder, name)
            dst = os.path.join(out_folder, name)
            try:
                if os.stat(dst).st_mtime >= os.stat(src).st_mtime:
                    continue
            except FileNotFoundError:
                pass
            if name.endswith(SOURCE_SUFFIXES):
                convert_file(src, dst)
            else:
                shutil.copyfile(src, dst + ".tmp")
                os.replace(dst + ".tmp", dst)


def encode_literal_body(body: str) -> str:
    out = []
    for ch in body:
        if ord(ch) < 0x80:
            out.append(ch)
            continue
        try:
            data = ch.encode("cp1250")
        except UnicodeEncodeError:
            data = b"?"
        out.extend("\\%03o" % b for b in data)
    return "".join(out)


def convert(text: str) -> str:
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(text[i:j])
            i = j
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(text[i:j])
            i = j
            continue
        if c in "\"'":
            # The identifier or number just before the quote decides what it is.
            k = len(out)
            prev = []
            while k > 0 and out[k - 1] and (out[k - 1][-1].isalnum() or out[k - 1][-1] == "_") and len(out[k - 1]) == 1:
                prev.append(out[k - 1])
                k -= 1
            word = "".join(reversed(prev))
            if c == "'" and word[:1].isdigit():
                out.append(c)  # digit separator
                i += 1
                continue
            raw = word.endswith("R") and c == '"'
            prefixed = word in ("u8", "u", "U", "L", "u8R", "uR", "UR", "LR")
            if raw:
                # R"delim( ... )delim"
                p = text.find("(", i + 1)
                delim = text[i + 1:p]
                end = text.find(")" + delim + '"', p + 1)
                end = n if end < 0 else end + len(delim) + 2
                out.append(text[i:end])
                i = end
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            body = text[i + 1:j]
            out.append(c + (body if prefixed else encode_literal_body(body)) + c)
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def convert_file(src: str, dst: str) -> None:
    with open(src, encoding="utf-8", errors="surrogateescape") as f:
        text = f.read()
    tmp = dst + ".tmp"
    with open(tmp, "w", encoding="utf-8", errors="surrogateescape") as f:
        f.write(convert(text))
    os.replace(tmp, dst)


def main() -> int:
    if len(sys.argv) == 4 and sys.argv[1] == "--mirror":
        mirror(sys.argv[2], sys.argv[3])
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "--list":
        # One process for the whole tree: starting an interpreter per file
        # costs more than the conversion.
        with open(sys.argv[2], encoding="utf-8", errors="surrogateescape") as f:
            for line in f:
                line = line.rstrip("\n")
                if line:
                    src, dst = line.split("\t", 1)
                    convert_file(src, dst)
        return 0
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    convert_file(sys.argv[1], sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
