#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# same-pictures.sh OLD_RENDERER NEW_RENDERER [TREES]
# Draws the same seeded trees with two builds of sylvanor-render as PNGs at 1, 1.5 and 2 times
# their size (presets, levels, divisions, leaves, winding, sizes, backgrounds, a few frames of
# the wind) and compares the files byte for byte. Prints each case that differs and a closing
# "N passed, N failed" line. Use it before and after any change near the rasteriser.
set -u
old=$1; new=$2; n=${3:-40}
t=$(mktemp -d); trap 'rm -rf "$t"' EXIT
export HOME=$t XDG_CONFIG_HOME=$t/cfg QT_QPA_PLATFORM=offscreen
RANDOM=20260311; pass=0; fail=0
compare() {  # a b args...
  local a=$1 b=$2; shift 2
  if cmp -s "$a" "$b"; then pass=$((pass + 1)); else
    fail=$((fail + 1)); [ $fail -le 10 ] && echo "differs: $*"; fi
}
for i in $(seq "$n"); do
  args=(--defaults --seed $((RANDOM * 32768 + RANDOM)))
  args+=(--window $((700 + RANDOM % 400))x$((500 + RANDOM % 300)))
  case $((RANDOM % 3)) in
    0) args+=(--preset $(echo A B C D | cut -d' ' -f$((RANDOM % 4 + 1)))) ;;
    *) nd=$((RANDOM % 3 + 1))
       args+=(--set ND=$nd --set NB=$((RANDOM % (nd == 3 ? 7 : 11) + 1)))
       for k in LFOn BLVar BWVar RandDiv WB; do args+=(--set $k=$((RANDOM % 2))); done
       args+=(--set LT=$((RANDOM % 3 + 1)) --set BDir=$((RANDOM % 3)))
       args+=(--set TW=$((RANDOM % 40 + 1)) --set LeafSize=$((RANDOM % 8 + 1))) ;;
  esac
  [ $((RANDOM % 4)) -eq 0 ] && args+=(--background none)
  for scale in 1 1.5 2; do
    "$old" "${args[@]}" --scale $scale -o "$t/a.png" >/dev/null 2>&1
    "$new" "${args[@]}" --scale $scale -o "$t/b.png" >/dev/null 2>&1
    compare "$t/a.png" "$t/b.png" "${args[@]}" --scale $scale
  done
  if [ $((i % 8)) -eq 0 ]; then  # a few trees in the wind, frame by frame
    rm -f "$t"/wa-* "$t"/wb-*
    "$old" "${args[@]}" --sway "$t/wa-%02d.png" --frames 4 --wind 2 >/dev/null 2>&1
    "$new" "${args[@]}" --sway "$t/wb-%02d.png" --frames 4 --wind 2 >/dev/null 2>&1
    for f in 01 02 03 04; do compare "$t/wa-$f.png" "$t/wb-$f.png" "${args[@]}" --sway frame $f; done
  fi
done
echo "$pass passed, $fail failed"
[ $fail -eq 0 ]
