#!/usr/bin/env bash
# Starts Vestora from the repository: the first time the packages are
# installed and the build configured; every time the program is built (a
# no-op when nothing changed) and started. On a built tree the window comes
# within about a second.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VESTORA_BUILD_DIR:-$here/build}"
. "$here/scripts/ccache-env.sh"
# Configured once: the build itself runs CMake again when a CMakeLists or
# the files it globs change.
if [ ! -f "$build/build.ninja" ]; then
  "$here/scripts/install-deps.sh"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${VESTORA_LAUNCHER[@]}"
fi
cmake --build "$build" -j "$(nproc)" --target Vestora
exec "$build/bin/Vestora" "$@"
