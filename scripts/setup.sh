#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing Sylvanor need on Debian 12, then configures and
# builds into build/. Safe to run again: it installs only what is missing, and a second run with
# nothing changed does little more than ask ninja whether anything is out of date.
#
#   scripts/setup.sh          everything, the tests and benchmarks included (scripts/test.sh)
#   scripts/setup.sh --run    only what the two programs need (scripts/run.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

mode=test
if [ "${1:-}" = --run ]; then mode=run; fi

# What running needs; the rest of the list is for the tests, the benchmarks and the validators
# of the desktop files.
# qt6-tools-dev and qt6-l10n-tools build the English translation into the program;
# qt6-translations-l10n holds Qt's own, for its dialogs in Japanese; libxcb1-dev lets the small
# windows ask the X11 window manager for a title bar without buttons. The tests check the own
# sines and arctangents against MPFR, and their constants against the script that makes them.
run_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-image-formats-plugins libgl-dev libxcb1-dev
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libgif-dev libimagequant-dev libpng-dev libtiff-dev zlib1g-dev fonts-noto-cjk
)
packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-image-formats-plugins qt6-svg-dev libgl-dev libxcb1-dev
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libgif-dev libimagequant-dev libpng-dev libtiff-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev
    xvfb xauth xdotool x11-utils imagemagick fonts-noto-cjk openbox
    desktop-file-utils appstream man-db poppler-utils gifsicle
    # The web page (scripts/web.sh) and its tests in headless Chromium (tests/web).
    emscripten libfmt-dev chromium nodejs python3
)
# npm comes with some builds of node; Debian's own package only where there is none.
if [ "$mode" = test ] && ! command -v npm >/dev/null; then packages+=(npm); fi
if [ "$mode" = run ]; then packages=("${run_packages[@]}"); fi

mkdir -p build
log=build/setup.log
stamp=build/.packages-installed

# The packages were found installed before and the list has not changed since: nothing to ask.
if [ "$(cat "$stamp" 2>/dev/null)" != "${packages[*]}" ]; then
    missing=()
    installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
    for p in "${packages[@]}"; do
        grep -q "^$p install ok installed$" <<<"$installed" || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
        sudo_cmd=()
        if [ "$(id -u)" -ne 0 ]; then
            if ! command -v sudo >/dev/null; then
                echo "scripts/setup.sh: these Debian packages are missing and installing them needs root:" >&2
                echo "  apt-get install ${missing[*]}" >&2
                echo "Run that as root (or install sudo), then run this again." >&2
                exit 1
            fi
            sudo_cmd=(sudo)
        fi
        # sudo may ask for a password on the terminal, so it is asked once before the quiet part.
        if ((${#sudo_cmd[@]})); then sudo -v; fi
        if ! { "${sudo_cmd[@]}" apt-get update &&
               DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y \
                   --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
            echo "scripts/setup.sh: installing the packages failed; the full log is $log:" >&2
            tail -n 3 "$log" >&2
            exit 1
        fi
    fi
    echo "${packages[*]}" >"$stamp"
fi

# What the page's tests drive Chromium with, as package-lock.json pins it. Installed before CMake
# configures, which registers the page's tests only where these packages are found.
if [ "$mode" = test ]; then
    lock=tests/web/package-lock.json
    if ! cmp -s "$lock" tests/web/node_modules/.installed-lock 2>/dev/null; then
        echo "Installing the page tests' npm packages"
        (cd tests/web && npm ci --no-audit --no-fund) >"$log" 2>&1 || {
            echo "scripts/setup.sh: npm ci in tests/web failed; the full log is $log:" >&2
            tail -n 5 "$log" >&2
            exit 1
        }
        cp "$lock" tests/web/node_modules/.installed-lock
    fi
fi

# Configure once; afterwards ninja runs CMake again by itself when a CMakeLists.txt changes. A
# first configure for running leaves the tests out; the test set-up turns them on.
testing=$([ "$mode" = test ] && echo ON || echo OFF)
if [ ! -f build/build.ninja ] ||
   { [ "$mode" = test ] && ! grep -q '^BUILD_TESTING:BOOL=ON$' build/CMakeCache.txt; }; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING="$testing" \
        >"$log" 2>&1 || {
        rm -f "$stamp"  # so the next run looks at the packages again
        echo "scripts/setup.sh: configuring failed; the full log is $log:" >&2
        tail -n 5 "$log" >&2
        exit 1
    }
fi

targets=()
sources=(src packaging tests bench CMakeLists.txt)
if [ "$mode" = run ]; then
    targets=(sylvanor sylvanor-render)
    sources=(src CMakeLists.txt)
fi
# Ninja itself is the up-to-date check: with nothing changed it finishes in a few milliseconds.
# Say when there is real work (a dry run cannot tell: it stops at re-checking the file lists).
built=build/.built-$mode
if [ ! -f "$built" ] || [ -n "$(find "${sources[@]}" -newer "$built" -print -quit)" ]; then
    echo "Building ${targets[*]:-everything} (the first build takes minutes)"
fi
ninja -C build --quiet "${targets[@]}" >"$log" 2>&1 || {
    rm -f "$stamp"  # so the next run looks at the packages again
    echo "scripts/setup.sh: the build failed; the full log is $log:" >&2
    grep -m 20 -E 'error|Error' "$log" >&2 || tail -n 20 "$log" >&2
    exit 1
}
touch "$built"
