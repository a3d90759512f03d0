#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a hostile or careless user sees of the real renderer, checked from outside as they would
# check it: with the shell, ImageMagick and the files the program leaves. Usage:
#
#     scripts/hostile-checks.sh [PATH/TO/sylvanor-render]    # default: build/src/sylvanor-render
#
# Prints one "ok" or "FAIL" line per check and exits 1 if any failed (77 when the program or
# ImageMagick is missing). How long a refusal takes and how much memory it needs are printed as
# figures beside the checks, never judged here: a loaded machine would make them lie.
set -uo pipefail
cd "$(dirname "$0")/.."
renderer=$(realpath "${1:-build/src/sylvanor-render}" 2>/dev/null) || renderer=
if [[ ! -x $renderer ]]; then
    echo "hostile-checks: no renderer at ${1:-build/src/sylvanor-render}" >&2
    exit 77
fi
for tool in convert compare script; do
    if ! command -v "$tool" >/dev/null; then
        echo "hostile-checks: $tool is missing (scripts/setup.sh installs it)" >&2
        exit 77
    fi
done

work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work" || exit 1
# The program's own messages in English, and no stored settings of whoever runs this.
export LANGUAGE=en LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen HOME=$work XDG_CONFIG_HOME=$work/config
failed=0
ok() { echo "ok - $1"; }
fail() {
    echo "FAIL - $1"
    failed=1
}
check() {  # check DESCRIPTION COMMAND...: ok when the command succeeds
    local what=$1
    shift
    if "$@"; then ok "$what"; else fail "$what"; fi
}
render() { "$renderer" --defaults "$@" >/dev/null; }  # the names written are not wanted
# What a refusal may take at most, so that a reader that reads too much fails instead of filling
# the machine. AddressSanitizer and ThreadSanitizer reserve terabytes of address space up front:
# their builds go without the address limit.
limits='ulimit -v 400000; ulimit -t 30'
if grep -qa -e __asan_init -e __tsan_init "$renderer"; then limits='ulimit -t 30'; fi
# figure WHAT COMMAND...: runs it, leaving its status in `status` and its standard error in
# `said`, and prints its elapsed seconds and peak memory.
figure() {
    local what=$1
    shift
    /usr/bin/time -f '%e %M' -o time.txt "$@" 2>said.txt >/dev/null
    status=$?
    said=$(cat said.txt)
    read -r seconds kilobytes < <(tail -1 time.txt)
    echo "   $what: ${seconds} s, $((kilobytes / 1024)) MB at most"
}

# A transparent loop in the wind: every frame a viewer builds from the GIF is transparent just
# where the numbered frame is, so a moving crown leaves no trail.
tree=(--preset D --seed 12 --size 240x180 --frames 12 --wind 4 --background none)
render "${tree[@]}" --sway tr.gif && render "${tree[@]}" --sway tr-%02d.png &&
    convert tr.gif -coalesce co-%02d.png || fail "a transparent sway GIF and its frames are written"
trails=0
for k in $(seq 1 12); do
    shown=$(printf 'co-%02d.png' $((k - 1))) frame=$(printf 'tr-%02d.png' "$k")
    convert "$shown" -alpha extract -threshold 0 shown.pgm &&
        convert "$frame" -alpha extract -threshold 0 frame.pgm || trails=1
    apart=$(compare -metric AE shown.pgm frame.pgm null: 2>&1)
    if [[ $apart != 0 ]]; then
        echo "   frame $k: $apart pixels transparent in one and not the other"
        trails=1
    fi
done
check "a coalesced transparent sway GIF equals its numbered frames" test $trails = 0

# A recipe's window with a sprite sheet of its frames beyond the caps: refused by its size
# before a pixel is drawn (within an address space that could not hold the picture).
render --size 4096x4096 -o large.svg
figure "a 4096x4096 recipe with --sheet 4x4" \
    sh -c "$limits"'; exec "$0" --recipe large.svg --sway s.png --sheet 4x4' "$renderer"
check "a recipe with a sheet over the cap is refused before drawing" \
    test $status = 2 -a ! -e s.png -a -z "${said##*that makes 16384 x 16384 pixels*}"

# Standard output under any name holds the picture alone, redirected or piped.
small=(--seed 3 --size 60x40)
"$renderer" --defaults "${small[@]}" -o - >dash.png
"$renderer" --defaults "${small[@]}" -o /dev/stdout --format png >stdout.png
"$renderer" --defaults "${small[@]}" -o /dev/stdout --format png | cat >piped.png
check "-o /dev/stdout gives the bytes of -o -" cmp -s dash.png stdout.png
check "-o /dev/stdout into a pipe gives the bytes of -o -" cmp -s dash.png piped.png

# A name that is not UTF-8 is replaced the one careful way: a private picture stays private,
# and a file its user may not write is refused. Root may write anything, so the refusal is
# tried as nobody.
raw=$(printf 'b\377d.png')
printf earlier >"$raw" && chmod 600 "$raw"
render "${small[@]}" -o "$raw"
check "a raw-byte name keeps 0600" test "$(stat -c %a "$raw")" = 600
rm -f "$raw"
as=()
if [[ $(id -u) = 0 ]]; then
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod 777 "$work"
fi
printf earlier >"$raw" && chmod 444 "$raw"
"${as[@]}" "$renderer" --defaults "${small[@]}" -o "$raw" >/dev/null 2>said.txt
status=$?
kept=no
if printf earlier | cmp -s - "$raw"; then kept=yes; fi
check "a read-only raw-byte name is refused and kept" \
    test $status = 1 -a $kept = yes -a -n "$(grep 'Permission denied' said.txt)"
rm -f "$raw"

# A device as a recipe is refused at once, without reading it.
figure "--recipe /dev/zero" sh -c "$limits"'; exec "$0" --recipe /dev/zero -o z.png' "$renderer"
check "/dev/zero as a recipe is refused" \
    test $status = 2 -a -z "${said##*it is neither a file nor a pipe*}" -a ! -e z.png

# A JPEG and a TIFF cut inside their recipe say so, as PNG, GIF and PDF do.
for ext in jpg tif; do
    render --seed 6 --size 120x90 -o "whole.$ext"
    at=$(grep -abo Sylvanor-Recipe "whole.$ext" | head -1 | cut -d: -f1)
    head -c $((at + 300)) "whole.$ext" >"cut.$ext"
    render --recipe "cut.$ext" -o cut.png 2>said.txt
    status=$?
    check "a $ext cut inside its recipe says \"cut short\"" \
        test $status = 2 -a -n "$(grep 'cut short inside its recipe' said.txt)"
done

# On a terminal, the sway's progress line is cleared before each name is printed, and counts
# frames.
script -qec "'$renderer' --defaults --seed 1 --size 40x30 --sway f-%02d.png --frames 5" \
    screen.txt >/dev/null
names=$(tr '\r' '\n' <screen.txt | grep -c '^f-0[1-5]\.png')
check "the sway progress line ends before each file name" test "$names" = 5
check "the sway progress line counts frames" grep -q '5 of 5 frames' screen.txt

exit $failed
