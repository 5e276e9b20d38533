#!/usr/bin/env bash
# The compiler launcher of the fuzz build (scripts/run-fuzz.sh): runs the
# compile with every path under the fuzz build's folder written relative to
# the folder the compile runs in, through the compiler cache when there is
# one.
#
#   fuzz-compile.sh FOLDER COMPILER ARGS...
#
# clang writes the names of the files it compiles into the targets (the
# address sanitizer's name of each unit, the undefined-behaviour checks'
# places, __FILE__) as it was given them, whatever -ffile-prefix-map says;
# given relative names, a target holds the same bytes wherever the checkout
# lies, and an object the cache made for another checkout is the very
# object this one would make.
set -euo pipefail
folder="$1"
shift
rel="$(realpath --relative-to="$PWD" "$folder")"
args=()
for arg in "$@"; do
  args+=("${arg//"$folder/"/"$rel/"}")
done
if command -v ccache >/dev/null 2>&1 && [ "${CCACHE_DISABLE:-}" != 1 ]; then
  exec ccache "${args[@]}"
fi
exec "${args[@]}"
