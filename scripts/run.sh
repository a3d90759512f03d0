#!/usr/bin/env bash
# Sets everything up, builds, and starts Sylvanor.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    out="${TMPDIR:-/tmp}/sylvanor-tree.png"
    build/src/sylvanor-render -o "$out" >/dev/null
    echo "No display here: the stored tree was drawn by sylvanor-render into $out"
    exit 0
fi
exec build/src/sylvanor "$@"
