#!/usr/bin/env python3
"""Checks that every message pump of the program is one the end of the
program knows.

A pump handles the messages of the window system while code of the program
is on the stack. The end of the program (a termination request, the display
lost: shell/Ending.cpp) tells two kinds apart and must see every pump as one
of them:

- work: Application->ProcessMessages() (or ProcessMessagesWithoutInput),
  which marks itself as work; an ending waits until it has run to its end;
- a wait: the Serve or ServeNext of a vcl::TWaitScope, which carries its own
  cancel; an ending keeps the work under it and then cancels it.

The application's own loop (Run, HandleMessage) and the modal loops of
windows, boxes and the toolkit's dialogs (ended by vcl::EndModalLoops) live
in the platform layer. Any other way of handling messages is reported with
its place:

- the toolkit's own pumps (processEvents, sendPostedEvents, a QEventLoop)
  outside platform/vcl/Forms.cpp, which implements the pumps above;
- HandleMessage() outside platform/vcl/Forms.cpp;
- a dialog's exec() outside platform/ (the modal loops of the toolkit's
  dialogs are the platform layer's).

    scripts/check-pumps.py [--root DIR] [--quiet]

Exits 0 when every pump is work or a wait, 1 when one is not. The folders
of tests, benchmarks, fuzz targets and build trees are not checked.
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")
SKIPPED = {"tests", "bench", "fuzz", ".git", "build"}
PUMPS_HOME = "platform/vcl/Forms.cpp"

RULES = [
    (re.compile(r"\bprocessEvents\s*\("), PUMPS_HOME,
     "processEvents: use Application->ProcessMessages() for work or a vcl::TWaitScope for a wait"),
    (re.compile(r"\bsendPostedEvents\s*\("), PUMPS_HOME,
     "sendPostedEvents: use Application->ProcessMessages() for work or a vcl::TWaitScope for a wait"),
    (re.compile(r"\bQEventLoop\b"), PUMPS_HOME,
     "QEventLoop: use Application->ProcessMessages() for work or a vcl::TWaitScope for a wait"),
    (re.compile(r"\bHandleMessage\s*\(\s*\)"), PUMPS_HOME,
     "HandleMessage() is the application's own loop: use a vcl::TWaitScope for a wait"),
    (re.compile(r"(\.|->)\s*exec\s*\(\s*\)"), "platform/",
     "exec(): a modal loop of the toolkit belongs to the platform layer"),
]

COMMENT = re.compile(r"//.*?$|/\*.*?\*/", re.S | re.M)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')


def code_lines(text):
    """The lines of the source without comments and string literals (their
    line breaks kept, so that the places stay right)."""
    def blank(m):
        return re.sub(r"[^\n]", " ", m.group(0))
    text = STRING.sub(blank, text)
    return COMMENT.sub(blank, text).split("\n")


def declared_here(line):
    """A declaration of the pump itself (its definition in Forms.h)."""
    return re.match(r"\s*(void|bool|int)\s+\w+\s*\(", line) is not None


def check(root):
    faults = []
    for folder, dirs, files in os.walk(root):
        rel_folder = os.path.relpath(folder, root)
        dirs[:] = sorted(d for d in dirs
                         if not (rel_folder == "." and (d in SKIPPED or d.startswith("build"))))
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    lines = code_lines(f.read())
            except OSError as e:
                faults.append(f"{rel}: {e.strerror}")
                continue
            for number, line in enumerate(lines, 1):
                for pattern, home, why in RULES:
                    if not pattern.search(line):
                        continue
                    if rel == home or (home.endswith("/") and rel.startswith(home)):
                        continue
                    if rel == "platform/vcl/Forms.h" and declared_here(line):
                        continue
                    faults.append(f"{rel}:{number}: {why}")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    faults = check(os.path.abspath(args.root))
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"check-pumps: {len(faults)} message pump(s) neither work nor a wait", file=sys.stderr)
        return 1
    if not args.quiet:
        print("check-pumps: every message pump is work or a wait")
    return 0


if __name__ == "__main__":
    sys.exit(main())
