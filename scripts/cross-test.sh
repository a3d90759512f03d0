#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds sylvanor-render and the engine and raster tests for another processor with Debian's
# cross toolchain and that processor's libraries (multiarch), runs the tests under qemu-user,
# and has the cross-built renderer draw the same seeded trees as build/'s: the SVG and PNG
# files must be the same bytes. Needs build/ built (scripts/setup.sh) and root for apt-get.
# Not yet run to the end: the arm64 packages, the cross build and the qemu runs are untried, so
# expect to mend it on its first run.
#
#   scripts/cross-test.sh arm64 [CASES]     CASES trees to compare (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:-}
cases=${2:-60}
case "$arch" in
    arm64) triplet=aarch64-linux-gnu qemu=qemu-aarch64 ;;
    *)
        echo "usage: scripts/cross-test.sh arm64 [CASES]" >&2
        exit 2
        ;;
esac
dir=build-$arch
mkdir -p "$dir"
log=$dir/cross.log

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
# The libraries sylvanor-render and the tests link, for the other processor; the cross
# compilers and qemu for this one.
libraries=(libc6-dev qt6-base-dev qt6-svg-dev libgif-dev libimagequant-dev libpng-dev libtiff-dev zlib1g-dev
    libgtest-dev libgmock-dev libmpfr-dev)
packages=(crossbuild-essential-"$arch" qemu-user "${libraries[@]/%/:$arch}")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' ||
        missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing ${#missing[@]} Debian packages for $arch: ${missing[*]}"
    {
        dpkg --print-foreign-architectures | grep -qx "$arch" ||
            "${sudo_cmd[@]}" dpkg --add-architecture "$arch"
        "${sudo_cmd[@]}" apt-get update &&
            DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y \
                --no-install-recommends "${missing[@]}"
    } >"$log" 2>&1 || {
        echo "scripts/cross-test.sh: installing the packages failed; the full log is $log:" >&2
        tail -n 5 "$log" >&2
        exit 1
    }
fi

if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/$arch-linux-gnu.cmake" -DSYLVANOR_DESKTOP=OFF \
        -DSYLVANOR_BENCH=OFF >>"$log" 2>&1 || {
        echo "scripts/cross-test.sh: configuring $dir failed; the full log is $log:" >&2
        tail -n 10 "$log" >&2
        exit 1
    }
fi
echo "Building sylvanor-render and the engine and raster tests for $arch in $dir"
ninja -C "$dir" --quiet sylvanor-render tree_tests render_tests >>"$log" 2>&1 || {
    echo "scripts/cross-test.sh: the build failed; the full log is $log:" >&2
    grep -m 20 -E 'error|Error' "$log" >&2 || tail -n 20 "$log" >&2
    exit 1
}
file "$dir/src/sylvanor-render" | grep -q "$(echo "$arch" | sed 's/arm64/aarch64/')" || {
    echo "scripts/cross-test.sh: $dir/src/sylvanor-render is not an $arch program" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANGUAGE=en
for program in tree_tests render_tests; do
    echo "Running $program under $qemu"
    "$qemu" "$dir/tests/$program" --gtest_brief=1 >"$work/$program.log" 2>&1 || {
        echo "scripts/cross-test.sh: $program failed on $arch:" >&2
        grep -E 'FAILED|Failure' -A 3 "$work/$program.log" | head -n 30 >&2
        exit 1
    }
done

native=build/src/sylvanor-render cross=$dir/src/sylvanor-render
RANDOM=64
pass=0 fail=0
presets=(A B C D)
for i in $(seq "$cases"); do
    args=(--defaults --seed $((RANDOM * 32768 + RANDOM)))
    args+=(--window $((700 + RANDOM % 700))x$((500 + RANDOM % 500)))
    if ((RANDOM % 4 == 0)); then args+=(--preset "${presets[RANDOM % 4]}"); fi
    nd=$((RANDOM % 4))
    args+=(--set ND=$nd --set NB=$((RANDOM % (nd == 3 ? 8 : 11))))
    for member in LFOn BLVar BWVar RandDiv WB; do args+=(--set "$member=$((RANDOM % 2))"); done
    args+=(--set LT=$((RANDOM % 3 + 1)) --set BDir=$((RANDOM % 3)) --set TW=$((RANDOM % 40 + 1)))
    args+=(--set TL=$((RANDOM % 300 + 3)) --set BW=$((RANDOM % 120)))
    args+=(--set "GR=0.$((RANDOM % 500 + 500))")
    same=true
    for format in svg png; do
        "$native" "${args[@]}" -o "$work/native.$format" >/dev/null 2>&1 || true
        "$qemu" "$cross" "${args[@]}" -o "$work/cross.$format" >/dev/null 2>&1 || true
        if ! [ -s "$work/native.$format" ] || ! cmp -s "$work/native.$format" "$work/cross.$format"; then
            same=false
        fi
        rm -f "$work/native.$format" "$work/cross.$format"
    done
    if $same; then
        pass=$((pass + 1))
    else
        fail=$((fail + 1))
        if ((fail <= 5)); then echo "differs: ${args[*]}"; fi
    fi
done
echo "$arch: $pass passed, $fail failed"
((fail == 0))
