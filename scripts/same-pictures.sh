#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the same seeded trees as PNG with two builds of sylvanor-render, at three scales and as
# frames of the wind, and compares them: the files byte for byte and, where they differ, how
# many pixels moved (ImageMagick's compare). For changes to the rasteriser that must keep every
# pixel, or whose moved pixels must be counted.
#
#   scripts/same-pictures.sh OLD_RENDERER NEW_RENDERER [TREES]     TREES default 40
set -uo pipefail
old=$1 new=$2 trees=${3:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen
RANDOM=1215
pictures=0 differing=0 pixels=0
compare_one() {  # $1 $2: two PNG files; $3: what they show
    pictures=$((pictures + 1))
    cmp -s "$1" "$2" && return
    differing=$((differing + 1))
    local moved
    moved=$(compare -metric AE "$1" "$2" null: 2>&1) || true
    pixels=$((pixels + ${moved%%[^0-9]*}))
    echo "differs ($moved pixels): $3"
}
presets=(A B C D)
for i in $(seq "$trees"); do
    args=(--defaults --seed $((RANDOM * 32768 + RANDOM)) --size $((200 + RANDOM % 500))x$((150 + RANDOM % 400)))
    if ((RANDOM % 3 == 0)); then args+=(--preset "${presets[RANDOM % 4]}"); fi
    nd=$((RANDOM % 4))
    args+=(--set ND=$nd --set NB=$((RANDOM % (nd == 3 ? 7 : 10))))
    for member in LFOn BLVar BWVar RandDiv WB; do args+=(--set "$member=$((RANDOM % 2))"); done
    args+=(--set LT=$((RANDOM % 3 + 1)) --set BDir=$((RANDOM % 3)) --set TW=$((RANDOM % 40 + 1)))
    args+=(--set TL=$((RANDOM % 200 + 3)) --set BW=$((RANDOM % 120)) --set GR=0.$((RANDOM % 400 + 600)))
    for scale in 1 1.5 2; do
        "$old" "${args[@]}" --scale $scale -o "$work/old.png" >/dev/null 2>&1
        "$new" "${args[@]}" --scale $scale -o "$work/new.png" >/dev/null 2>&1
        compare_one "$work/old.png" "$work/new.png" "${args[*]} --scale $scale"
    done
    if ((i % 8 == 0)); then  # the wind: frames of one loop
        mkdir -p "$work/old" "$work/new"
        "$old" "${args[@]}" --frames 12 --wind 2 --sway "$work/old/f-%03d.png" >/dev/null 2>&1
        "$new" "${args[@]}" --frames 12 --wind 2 --sway "$work/new/f-%03d.png" >/dev/null 2>&1
        for f in "$work"/old/*.png; do
            compare_one "$f" "$work/new/${f##*/}" "${args[*]} --sway frame ${f##*/}"
        done
        rm -rf "$work/old" "$work/new"
    fi
done
echo "$pictures pictures, $differing differ, $pixels pixels moved"
((differing == 0))
