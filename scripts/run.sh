#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds the two programs (nothing else), and starts Sylvanor. When
# nothing changed since the last start, setting up and building cost a few milliseconds.
set -euo pipefail
cd "$(dirname "$0")/.."
# Setting up talks on stderr, so without a display stdout is just the line naming the picture.
scripts/setup.sh --run >&2
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    out="${TMPDIR:-/tmp}/sylvanor-tree.png"
    build/src/sylvanor-render -o "$out" >/dev/null
    echo "No display here: the stored tree was drawn by sylvanor-render into $out"
    exit 0
fi
exec build/src/sylvanor "$@"
