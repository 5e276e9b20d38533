#!/usr/bin/env bash
# The layer check: on a small tree with one include against the README's
# order it fails and names the include's place; on the same tree without it,
# and on the repository itself, it passes.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$here/scripts/check-layers.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# A tree of four layers: base, ui (on base), doc (on base), app (on ui, doc).
tree="$work/tree"
mkdir -p "$tree/base" "$tree/ui" "$tree/doc" "$tree/app" "$tree/tests"
cat > "$tree/README.md" <<'MD'
# A tree

<!-- layers -->
| layer | builds on |
|---|---|
| `base` | |
| `ui` | `base` |
| `doc` | `base` |
| `app` | `ui`, `doc` |
<!-- /layers -->
MD
printf '#pragma once\nint Base();\n' > "$tree/base/Base.h"
printf '#pragma once\n#include "base/Base.h"\nint Ui();\n' > "$tree/ui/Ui.h"
printf '#include "ui/Ui.h"\n#include <vector>\nint Ui() { return Base(); }\n' > "$tree/ui/Ui.cpp"
printf '#pragma once\n#include "base/Base.h"\nint Doc();\n' > "$tree/doc/Doc.h"
printf '#include "doc/Doc.h"\n#include "doc/Missing.h"\nint Doc() { return 1; }\n' > "$tree/doc/Doc.cpp"
printf '#include "ui/Ui.h"\n#include "doc/Doc.h"\n#include "base/Base.h"\nint main() { return Ui() + Doc(); }\n' > "$tree/app/Main.cpp"
# Tests may include any layer.
printf '#include "app/Main.cpp"\n' > "$tree/tests/test_all.cpp"

out="$(python3 "$check" --root "$tree" 2>&1)"; rc=$?
[ $rc -eq 0 ] || fail "a tree that follows its order: exit $rc, output: $out"

# A document file that includes the window layer: a sideways include.
printf '#include "doc/Doc.h"\n\n#include "ui/Ui.h"\nint Doc() { return Ui(); }\n' > "$tree/doc/Doc.cpp"
out="$(python3 "$check" --root "$tree" 2>&1)"; rc=$?
[ $rc -eq 1 ] || fail "an include of ui from doc: exit $rc (1 expected)"
grep -qF 'doc/Doc.cpp:3: includes ui/Ui.h: doc does not build on ui' <<<"$out" ||
  fail "the fault's place is not named: $out"
[ "$(grep -c ': includes ' <<<"$out")" -eq 1 ] || fail "one fault expected: $out"

# The bottom layer reaching the top one, from a header.
printf '#include "doc/Doc.h"\nint Doc() { return 1; }\n' > "$tree/doc/Doc.cpp"
printf '#pragma once\n#include "app/Main.cpp"\nint Base();\n' > "$tree/base/Base.h"
out="$(python3 "$check" --root "$tree" 2>&1)"; rc=$?
[ $rc -eq 1 ] || fail "an include of app from base: exit $rc (1 expected)"
grep -qF 'base/Base.h:2: includes app/Main.cpp: base does not build on app' <<<"$out" ||
  fail "the fault's place is not named: $out"
printf '#pragma once\nint Base();\n' > "$tree/base/Base.h"

# A source folder the table does not name.
mkdir -p "$tree/extra"
printf '#pragma once\n' > "$tree/extra/Extra.h"
printf '#include "ui/Ui.h"\n#include "extra/Extra.h"\nint Ui() { return 0; }\n' > "$tree/ui/Ui.cpp"
out="$(python3 "$check" --root "$tree" 2>&1)"; rc=$?
[ $rc -eq 1 ] || fail "an include of an unnamed folder: exit $rc (1 expected)"
grep -qF 'ui/Ui.cpp:2: includes extra/Extra.h: extra/Extra.h lies in no layer of the table' <<<"$out" ||
  fail "the unnamed folder is not reported: $out"
printf '#include "ui/Ui.h"\nint Ui() { return 0; }\n' > "$tree/ui/Ui.cpp"

# A table that builds on a layer below it that it does not name.
sed -i 's/| `app` | `ui`, `doc` |/| `app` | `ui`, `gui` |/' "$tree/README.md"
out="$(python3 "$check" --root "$tree" 2>&1)"; rc=$?
[ $rc -eq 2 ] || fail "a table naming an unknown layer: exit $rc (2 expected), output: $out"

# No table at all.
printf '# A tree\n' > "$tree/README.md"
python3 "$check" --root "$tree" >/dev/null 2>&1; rc=$?
[ $rc -eq 2 ] || fail "a README without a table: exit $rc (2 expected)"

# The repository itself.
out="$(python3 "$check" --root "$here" 2>&1)"; rc=$?
[ $rc -eq 0 ] || fail "the repository: exit $rc, output: $out"

[ $failures -eq 0 ] && echo "check-layers: all cases passed"
exit $((failures > 0))
