#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The page's benchmark: builds the page, and the native pass on one thread from the same Qt-free
# core (bench/web/one_thread_pass.cc, compiled here as the desktop's release build compiles it),
# then measures the heavy tree in the page's worker against it in the same run, the first tree
# after opening the page, and the page's weight (bench/web/page_bench.mjs). Not a test: figures
# for the README.
#   scripts/web-bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh --build-only
native=build-web-core/one_thread_pass
if [ ! -x "$native" ] || [ -n "$(find src/tree src/render bench/web -newer "$native" -print -quit)" ]; then
    g++ -std=c++17 -O2 -ffp-contract=off -DSYLVANOR_NO_THREADS -Isrc bench/web/one_thread_pass.cc \
        src/tree/*.cc src/render/*.cc -o "$native"
fi
node bench/web/page_bench.mjs "$native" "${1:-7}"
