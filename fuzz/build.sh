#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# into fuzz/build/ (or the folder given). Each target is fuzz/<name>.cc with one
# LLVMFuzzerTestOneInput, compiled together with the project sources it checks; Qt is linked as
# Debian ships it. Needs clang and libclang-rt-14-dev (Debian 12).
#
# To add a target: write fuzz/<name>.cc, add a line "<name> <sources ...>" to `targets` below,
# and put a few real inputs into fuzz/corpus/<name>/. Libraries beyond Qt go on the line too.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-fuzz/build}

# What reading or writing any picture format takes: the format table pulls in every writer.
pictures="src/export/picture_formats.cc src/export/picture_recipe.cc src/export/recipe_readers.cc
    src/export/png_text.cc src/export/bmp_gap.cc src/export/tiff_description.cc
    src/export/gif_writer.cc src/export/image_file_writer.cc src/export/on_white.cc
    src/export/atomic_write.cc src/export/file_failure.cc src/export/native_name.cc src/render/svg_canvas.cc src/render/pass_picture.cc
    src/export/pdf_writer.cc src/export/pdf_metadata.cc src/render/qt/operation_painting.cc
    src/tree/recipe_text.cc src/tree/member_table.cc -lgif -ltiff -lz -limagequant"
pictures=$(echo $pictures)

targets=(
    "settings_file_check src/store/settings_file_check.cc src/store/checked_text_values.cc src/store/stored_value.cc"
    "colour_text src/store/colour_text.cc"
    "render_arguments src/cli/render_options.cc src/cli/member_assignment.cc src/cli/output_names.cc src/cli/picture_limits.cc src/store/colour_text.cc $pictures"
    "recipe_text src/tree/recipe_text.cc src/tree/member_table.cc"
    "picture_recipe $pictures"
)

cxx=${CXX_FUZZ:-clang++}
if ! command -v "$cxx" >/dev/null; then
    echo "fuzz/build.sh: $cxx is missing: apt-get install clang libclang-rt-14-dev" >&2
    exit 1
fi
read -r -a qt <<<"$(pkg-config --cflags --libs Qt6Gui)"
flags=(-std=c++17 -g -O1 -fPIC -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -Wall -Wextra -Isrc)

mkdir -p "$out"
for line in "${targets[@]}"; do
    read -r -a words <<<"$line"
    name=${words[0]}
    echo "fuzz/build.sh: building $out/$name" >&2
    "$cxx" "${flags[@]}" "fuzz/$name.cc" "${words[@]:1}" "${qt[@]}" -o "$out/$name"
done
