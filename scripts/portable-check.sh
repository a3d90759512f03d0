#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Proves the engine's software extended arithmetic, as machines without the x87 run it: builds
# build-portable/ with SYLVANOR_PORTABLE_MATH, runs its engine and raster tests, and has its
# sylvanor-render draw the same seeded trees as build/'s. The SVGs, the recipes inside them
# included, must be the same bytes. (The 64-bit steps that stand in for 128-bit integers are
# checked against the x87 in build/ itself, by extended_steps_tests.)
# scripts/test.sh runs it once build/ is built.
#
#   scripts/portable-check.sh [CASES]     CASES trees to compare (default 200)
set -euo pipefail
cd "$(dirname "$0")/.."
cases=${1:-200}
dir=build-portable
mkdir -p "$dir"
log=$dir/check.log

if [ ! -f "$dir/build.ninja" ]; then
    launcher=()
    if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSYLVANOR_PORTABLE_MATH=ON \
        -DSYLVANOR_BENCH=OFF "${launcher[@]}" >"$log" 2>&1 || {
        echo "scripts/portable-check.sh: configuring $dir failed; the full log is $log:" >&2
        tail -n 5 "$log" >&2
        exit 1
    }
fi
echo "Building the portable engine's renderer and tests in $dir"
ninja -C "$dir" -j "$(nproc)" --quiet sylvanor-render tree_tests render_tests >"$log" 2>&1 || {
    echo "scripts/portable-check.sh: the build failed; the full log is $log:" >&2
    grep -m 20 -E 'error|Error' "$log" >&2 || tail -n 20 "$log" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANGUAGE=en
for program in tree_tests render_tests; do
    "$dir/tests/$program" --gtest_brief=1 >"$work/$program.log" 2>&1 || {
        echo "scripts/portable-check.sh: $program failed in $dir:" >&2
        grep -E 'FAILED|Failure' -A 3 "$work/$program.log" | head -n 30 >&2
        exit 1
    }
done

# Trees of every kind: presets, divisions, levels, fluctuations, breaks, winding, leaves,
# bends and window sizes, each from its own seed, GR written in the forms a user may write.
native=build/src/sylvanor-render portable=$dir/src/sylvanor-render
RANDOM=25
pass=0 fail=0
for i in $(seq "$cases"); do
    args=(--defaults --seed $((RANDOM * 32768 + RANDOM)))
    args+=(--window $((700 + RANDOM % 700))x$((500 + RANDOM % 500)))
    presets=(A B C D)
    if ((RANDOM % 4 == 0)); then args+=(--preset "${presets[RANDOM % 4]}"); fi
    nd=$((RANDOM % 4))
    args+=(--set ND=$nd --set NB=$((RANDOM % (nd == 3 ? 8 : 11))))
    for member in LFOn BLVar BWVar RandDiv WB; do args+=(--set "$member=$((RANDOM % 2))"); done
    args+=(--set LT=$((RANDOM % 3 + 1)) --set BDir=$((RANDOM % 3)) --set TW=$((RANDOM % 40 + 1)))
    args+=(--set TL=$((RANDOM % 300 + 3)) --set BL=$((RANDOM % 150 + 1)) --set BW=$((RANDOM % 120)))
    case $((RANDOM % 3)) in
        0) args+=(--set "GR=0.$((RANDOM % 500 + 500))") ;;
        1) args+=(--set "GR=$((RANDOM % 500 + 500))e-3") ;;
        2) args+=(--set "GR=0x1.$(printf '%04x' $RANDOM)p-1") ;;
    esac
    "$native" "${args[@]}" -o "$work/native.svg" >/dev/null 2>&1 || true
    "$portable" "${args[@]}" -o "$work/portable.svg" >/dev/null 2>&1 || true
    if [ -s "$work/native.svg" ] && cmp -s "$work/native.svg" "$work/portable.svg"; then
        pass=$((pass + 1))
    else
        fail=$((fail + 1))
        if ((fail <= 5)); then echo "differs: ${args[*]}"; fi
    fi
    rm -f "$work/native.svg" "$work/portable.svg"
done
echo "portable: $pass passed, $fail failed"
((fail == 0))
