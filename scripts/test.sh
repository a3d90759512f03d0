#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up, builds, and runs every test; then the software extended arithmetic's
# build must draw the same trees as this one (scripts/portable-check.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
ctest --test-dir build --output-on-failure -j4 "$@"
scripts/portable-check.sh
