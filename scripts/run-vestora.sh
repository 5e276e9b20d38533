#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
build="${VESTORA_BUILD_DIR:-$here/build}"
. "$here/scripts/ccache-env.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${VESTORA_LAUNCHER[@]}"
cmake --build "$build" -j "$(nproc)" --target Vestora
exec "$build/bin/Vestora" "$@"
