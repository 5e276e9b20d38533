#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer + AddressSanitizer) and runs
# them within one total time budget (VESTORA_FUZZ_SECONDS, default 180),
# shared evenly between however many targets fuzz/fuzz_*.cpp defines, each at
# least 15 s: a new target takes its time from the others, not from CI. A
# broken invariant of a target (what was read writes back to the same bytes)
# fails the run like a crash; VESTORA_FUZZ_STRICT=0 only reports it. clang
# writes only UTF-8 literals, so it compiles a copy of the sources whose
# literals are turned into code page 1250 escapes (scripts/cp1250-literals.py).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ls "$here"/fuzz/fuzz_*.cpp >/dev/null 2>&1 || exit 0
build="${VESTORA_FUZZ_BUILD_DIR:-$here/build-fuzz}"
total="${VESTORA_FUZZ_SECONDS:-180}"
export VESTORA_FUZZ_STRICT="${VESTORA_FUZZ_STRICT:-1}"
min_seconds=15
case "$total" in
  ''|*[!0-9]*) echo "VESTORA_FUZZ_SECONDS must be a whole number of seconds" >&2; exit 2 ;;
esac
src="$build/src"
mkdir -p "$src"
# Mirror the tree, converting sources; unchanged files keep their time stamps.
# Sources to convert are collected first and converted by one interpreter.
list="$build/convert.list"
: > "$list"
(cd "$here" && find . -path ./build -prune -o -path './build-*' -prune -o -path ./.git -prune -o -type f -print) |
while read -r f; do
  out="$src/${f#./}"
  [ "$out" -nt "$here/$f" ] && continue
  mkdir -p "$(dirname "$out")"
  case "$f" in
    *.h|*.cpp|*.c) printf '%s\t%s\n' "$here/$f" "$out" >> "$list" ;;
    *) cp "$here/$f" "$out" ;;
  esac
done
python3 "$here/scripts/cp1250-literals.py" --list "$list"
# Fuzzing wants the sanitizers and line tables, not full optimisation or full
# debug information, which only cost build time.
. "$here/scripts/ccache-env.sh"
CC=clang CXX=clang++ cmake -S "$src" -B "$build/out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${VESTORA_LAUNCHER[@]}" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DVESTORA_BUILD_TESTS=OFF -DVESTORA_BUILD_FUZZ=ON >/dev/null
cmake --build "$build/out" -j "$(nproc)" --target fuzz_all
# One target per fuzz/fuzz_*.cpp (an executable left over from a removed
# target is not run).
targets=()
for source in "$here"/fuzz/fuzz_*.cpp; do
  f="$build/out/fuzz/$(basename "$source" .cpp)"
  [ -x "$f" ] || { echo "fuzz target $f was not built" >&2; exit 1; }
  targets+=("$f")
done
seconds=$(( total / ${#targets[@]} ))
[ "$seconds" -ge "$min_seconds" ] || seconds=$min_seconds
# The targets run side by side, one a core (each fuzzes on one): the same
# fuzzing in a fraction of the time. Each one's output is kept and shown
# when it ends; any failure fails the run after all have ended.
jobs="${VESTORA_FUZZ_JOBS:-$(nproc)}"
[ "$jobs" -ge 1 ] 2>/dev/null || jobs=1
echo "fuzzing ${#targets[@]} targets for ${seconds}s each (budget ${total}s), ${jobs} at a time"
logs="$build/logs"
rm -rf "$logs"
mkdir -p "$logs"
failed=()
declare -A running=()
# Waits for one target to end and reports it.
reap() {
  local pid name status=0
  wait -n -p pid || status=$?
  name="${running[$pid]}"
  unset "running[$pid]"
  echo "fuzzing $name for ${seconds}s"
  tail -n 40 "$logs/$name.log"
  [ "$status" -eq 0 ] || failed+=("$name")
}
for f in "${targets[@]}"; do
  name="$(basename "$f")"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  dirs=("$corpus")
  seeds="$here/fuzz/corpus/${name#fuzz_}"
  [ -d "$seeds" ] && dirs+=("$seeds")
  while [ "${#running[@]}" -ge "$jobs" ]; do reap; done
  "$f" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -timeout=10 "${dirs[@]}" \
    >"$logs/$name.log" 2>&1 &
  running[$!]="$name"
done
while [ "${#running[@]}" -gt 0 ]; do reap; done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing done"
