#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The page's benchmark: builds the page and the native benchmarks, then measures the heavy tree
# in the page's worker against the native pass on one thread, the first tree after opening the
# page, and the page's weight (bench/web/page_bench.mjs). Not a test: figures for the README.
#   scripts/web-bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh --build-only
ninja -C build sylvanor_bench >/dev/null
node bench/web/page_bench.mjs build/bench/sylvanor_bench "${1:-7}"
