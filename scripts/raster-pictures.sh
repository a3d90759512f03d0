#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# raster-pictures.sh RENDERER DIR      draws 40 varied trees at 1x, 1.5x and 2x (and a few frames
#                                      of the wind) into DIR as PNG
# raster-pictures.sh --compare OLD NEW compares two such folders pixel for pixel
# Use it before and after any change to the rasteriser: not one pixel may move. Folders are
# compared by their decoded pixels, alpha included, so a change in how PNGs are compressed does
# not count; "N passed, N failed" closes the comparison.
set -u

if [ "${1:-}" = --compare ]; then
  old=$2; new=$3; pass=0; fail=0
  for a in "$old"/*.png; do
    b=$new/$(basename "$a")
    if [ -f "$b" ] && { cmp -s "$a" "$b" ||
         cmp -s <(convert "$a" -depth 8 RGBA:-) <(convert "$b" -depth 8 RGBA:-); }; then
      pass=$((pass + 1))
    else
      fail=$((fail + 1)); echo "differs: $(basename "$a")"
    fi
  done
  echo "$pass passed, $fail failed"
  [ $fail -eq 0 ] && [ $pass -gt 0 ]
  exit
fi

renderer=$1; out=$2
mkdir -p "$out"
t=$(mktemp -d); trap 'rm -rf "$t"' EXIT
export HOME=$t XDG_CONFIG_HOME=$t/cfg QT_QPA_PLATFORM=offscreen
# Every number comes from RANDOM in this shell: a subshell would draw from a generator of its own.
RANDOM=20270101
presets=(A B C D); leaves=(1 2 3 3 3 5 8 20)
for i in $(seq -w 1 40); do
  args=(--defaults --seed $((RANDOM * 32768 + RANDOM)) --window $((600 + RANDOM % 900))x$((500 + RANDOM % 600)))
  case $((RANDOM % 3)) in
    0) args+=(--preset "${presets[RANDOM % 4]}") ;;
  esac
  nd=$((RANDOM % 3 + 1)); args+=(--set ND=$nd --set NB=$((RANDOM % (nd == 3 ? 7 : 11) + 1)))
  for k in BLVar BWVar RandDiv WB; do args+=(--set $k=$((RANDOM % 2))); done
  # Leaves in most trees, of every kind and of several sizes: they are drawn from sprites.
  args+=(--set LFOn=$((RANDOM % 4 > 0 ? 1 : 0)) --set LT=$((RANDOM % 3 + 1)))
  args+=(--set LeafSize="${leaves[RANDOM % 8]}")
  args+=(--set BDir=$((RANDOM % 3)) --set TW=$((RANDOM % 40 + 1)) --set TL=$((RANDOM % 250 + 20)))
  args+=(--set BW=$((RANDOM % 100 + 5)) --set GR=0.$((RANDOM % 300 + 700)))
  [ $((RANDOM % 5)) -eq 0 ] && args+=(--background none)
  for scale in 1 1.5 2; do
    "$renderer" "${args[@]}" --scale $scale -o "$out/tree-$i-x$scale.png" >/dev/null 2>&1 ||
      echo "failed: ${args[*]} --scale $scale" >&2
  done
  # Every fifth tree also sways: frames are drawn their own way.
  if [ $((10#$i % 5)) -eq 0 ]; then
    "$renderer" "${args[@]}" --sway "$out/sway-$i-%02d.png" --frames 3 --wind 2 >/dev/null 2>&1 ||
      echo "failed: ${args[*]} --sway" >&2
  fi
done
