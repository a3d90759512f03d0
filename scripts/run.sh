#!/usr/bin/env bash
# Sets everything up, builds, and starts Sylvanor.
set -euo pipefail
cd "$(dirname "$0")/.."
# Setting up talks on stderr, so without a display stdout is just the line naming the picture.
scripts/setup.sh >&2
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    out="${TMPDIR:-/tmp}/sylvanor-tree.png"
    build/src/sylvanor-render -o "$out" >/dev/null
    echo "No display here: the stored tree was drawn by sylvanor-render into $out"
    exit 0
fi
exec build/src/sylvanor "$@"
