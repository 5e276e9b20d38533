#!/usr/bin/env bash
# The pump check: on a small tree whose pumps are all work or waits it
# passes; each other pump (the toolkit's processEvents or an event loop of
# its own in program code, the application's loop called from a window, a
# dialog's exec outside the platform layer) fails it and is named with its
# place; the repository itself passes.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$here/scripts/check-pumps.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

tree="$work/tree"
mkdir -p "$tree/platform/vcl" "$tree/shell" "$tree/tests"
# The pumps' own home, and a toolkit dialog in the platform layer.
printf 'void TApplication::HandleMessage() { QCoreApplication::processEvents(QEventLoop::AllEvents); }\n' \
  > "$tree/platform/vcl/Forms.cpp"
printf 'bool Ask() { return dialog.exec() == 1; }\n' > "$tree/platform/vcl/FileDialogs.cpp"
# Work and a wait in the program; a comment and a text naming a pump are no pump.
cat > "$tree/shell/Save.cpp" <<'CPP'
void Save() {
  Application->ProcessMessages();  // not processEvents()
  vcl::TWaitScope waiting([] {});
  waiting.Serve();
  const char* text = "HandleMessage()";
}
CPP
# Tests may pump as they like.
printf 'void T() { QCoreApplication::processEvents(); }\n' > "$tree/tests/test_x.cpp"

out="$(python3 "$check" --root "$tree" 2>&1)"; rc=$?
[ $rc -eq 0 ] || fail "a tree of work and waits: exit $rc, output: $out"

run_fault() {  # file line expected-place expected-word
  printf '%s\n' "$2" > "$tree/$1"
  out="$(python3 "$check" --root "$tree" 2>&1)"; rc=$?
  [ $rc -eq 1 ] || fail "$2 in $1: exit $rc (1 expected), output: $out"
  grep -qF "$3: $4" <<<"$out" || fail "$2 in $1: the place is not named: $out"
  rm -f "$tree/$1"
}
run_fault shell/Pump.cpp 'void P() { QCoreApplication::processEvents(); }' shell/Pump.cpp:1 processEvents
run_fault shell/Loop.cpp 'void P() { QEventLoop loop; loop.exec(); }' shell/Loop.cpp:1 QEventLoop
run_fault shell/Wait.cpp 'void P() { while (!done) Application->HandleMessage(); }' shell/Wait.cpp:1 'HandleMessage()'
run_fault platform/vcl/Open.cpp 'void P() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10); }' \
  platform/vcl/Open.cpp:1 processEvents
run_fault shell/Dialog.cpp 'int P() { return dialog->exec(); }' shell/Dialog.cpp:1 'exec()'

out="$(python3 "$check" --root "$here" 2>&1)"; rc=$?
[ $rc -eq 0 ] || fail "the repository: exit $rc, output: $out"

[ $failures -eq 0 ] || exit 1
echo "pump check: all cases passed"
