#!/usr/bin/env bash
# Sets everything up, builds, and starts Sylvanor.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    out="${TMPDIR:-/tmp}/sylvanor-tree.png"
    echo "No display here: drawing the tree with sylvanor-render instead."
    build/src/sylvanor-render -o "$out"
    echo "The tree is in $out"
    exit 0
fi
exec build/src/sylvanor "$@"
