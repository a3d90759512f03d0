#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# into fuzz/build/ (or the folder given). Each target is fuzz/<name>.cc with one
# LLVMFuzzerTestOneInput, compiled together with the project sources it checks; Qt is linked as
# Debian ships it. Needs clang and libclang-rt-14-dev (Debian 12).
#
# To add a target: write fuzz/<name>.cc, add a line "<name> <sources ...>" to `targets` below,
# and put a few real inputs into fuzz/corpus/<name>/. Libraries beyond Qt go on the line too.
# `fuzz/build.sh DIR NAME...` builds only the targets named.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-fuzz/build}

# The engine and the rasteriser, and what reading or writing any picture format takes (the
# format table pulls in every writer).
tree=$(echo src/tree/*.cc)
render=$(echo src/render/*.cc src/render/qt/*.cc)
pictures="$(echo src/export/*.cc) $render $tree -lgif -ltiff -lpng -lz -limagequant"
options="src/cli/render_options.cc src/cli/member_assignment.cc src/cli/output_names.cc
    src/cli/picture_limits.cc src/store/colour_text.cc"
options=$(echo $options)

targets=(
    "settings_file_check src/store/settings_file_check.cc src/store/checked_text_values.cc src/store/stored_value.cc"
    "colour_text src/store/colour_text.cc"
    "render_arguments $options $pictures"
    "render_limits $options src/cli/work_estimate.cc $pictures"
    "recipe_text src/tree/recipe_text.cc src/tree/member_table.cc"
    "picture_recipe $pictures"
    "sway_frame $render $tree"
    "pdf_writer $pictures"
    "gif_writer src/export/gif_writer.cc src/export/on_white.cc -lgif -limagequant"
)

cxx=${CXX_FUZZ:-clang++}
if ! command -v "$cxx" >/dev/null; then
    echo "fuzz/build.sh: $cxx is missing: apt-get install clang libclang-rt-14-dev" >&2
    exit 1
fi
read -r -a qt <<<"$(pkg-config --cflags Qt6Gui)"
read -r -a qtlibs <<<"$(pkg-config --libs Qt6Gui)"
common=(-std=c++17 -g -O1 -fPIC -fno-omit-frame-pointer -fno-sanitize-recover=undefined
        -Wall -Wextra -Isrc)
# The project's sources carry the fuzzer's coverage without its main; the target's own file and
# the link bring libFuzzer in. Each source is compiled once for every target that needs it, and
# through ccache when there is one, so a second run compiles only what changed.
sources=(-fsanitize=fuzzer-no-link,address,undefined "${common[@]}")
flags=(-fsanitize=fuzzer,address,undefined "${common[@]}")
launcher=()
if command -v ccache >/dev/null; then launcher=(ccache); fi

shift || true
only=("$@")
mkdir -p "$out/objects"
declare -A compiled
object() {  # compiles a source once a run; its object's name goes to `made`
    made="$out/objects/${1//\//_}.o"
    if [[ -z ${compiled[$1]:-} ]]; then
        "${launcher[@]}" "$cxx" "${sources[@]}" "${qt[@]}" -c "$1" -o "$made"
        compiled[$1]=1
    fi
}
for line in "${targets[@]}"; do
    read -r -a words <<<"$line"
    name=${words[0]}
    if ((${#only[@]})) && [[ ! " ${only[*]} " =~ " $name " ]]; then continue; fi
    echo "fuzz/build.sh: building $out/$name" >&2
    inputs=()
    for word in "${words[@]:1}"; do
        if [[ $word == *.cc ]]; then object "$word"; inputs+=("$made"); else inputs+=("$word"); fi
    done
    "${launcher[@]}" "$cxx" "${flags[@]}" "${qt[@]}" -c "fuzz/$name.cc" -o "$out/objects/fuzz_$name.o"
    "$cxx" "${flags[@]}" "$out/objects/fuzz_$name.o" "${inputs[@]}" "${qtlibs[@]}" -o "$out/$name"
done
