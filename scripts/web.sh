#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the page into build-web/ and serves it on http://127.0.0.1:8000 with Python's own
# server. build-web/ is a static folder: any static host can serve it as it is.
#
#   scripts/web.sh               build, then serve (Ctrl+C stops)
#   scripts/web.sh --build-only  build only
#
# Needs Debian's emscripten, python3 and node (scripts/setup.sh --web installs them). The core is
# built in build-web-core/ from the repository alone: emscripten's ports are not used.
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
case "${1:-}" in
    --build-only) serve=0 ;;
    "") ;;
    *) echo "usage: scripts/web.sh [--build-only]" >&2; exit 2 ;;
esac

for tool in emcmake em++ python3 node; do
    command -v "$tool" >/dev/null || {
        echo "scripts/web.sh: $tool is missing; scripts/setup.sh --web installs it" >&2
        exit 1
    }
done

# Debian's emscripten runs its tools with the node on the PATH and keeps their modules (acorn)
# under /usr/share/nodejs, where a node from elsewhere does not look by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# The core's objects do not depend on where the repository lies.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}

log=build-web-core/build.log
mkdir -p build-web-core
if [ ! -f build-web-core/build.ninja ]; then
    emcmake cmake -S web/core -B build-web-core -G Ninja -DCMAKE_BUILD_TYPE=Release >"$log" 2>&1 || {
        echo "scripts/web.sh: configuring the core failed; the full log is $log:" >&2
        tail -n 5 "$log" >&2
        exit 1
    }
fi
ninja -C build-web-core -j2 >"$log" 2>&1 || {
    echo "scripts/web.sh: building the core failed; the full log is $log:" >&2
    grep -E 'error|FAILED' "$log" | head -n 10 >&2
    exit 1
}

out=build-web
rm -rf "$out.new"
mkdir -p "$out.new/js"
cp web/index.html web/style.css "$out.new/"
cp web/js/*.js "$out.new/js/"
cp build-web-core/sylvanor-core.js build-web-core/sylvanor-core.wasm "$out.new/js/"
python3 web/tools/texts_from_ts.py translations/sylvanor_en.ts web/js/page_texts.js \
    "$out.new/js/english.js"
node web/tools/page_icon.mjs "$out.new/js" "$out.new/icon.svg"
rm -rf "$out"
mv "$out.new" "$out"
echo "scripts/web.sh: the page is in $out/"

if [ "$serve" = 1 ]; then
    echo "Serving it on http://127.0.0.1:8000 (Ctrl+C stops)"
    exec python3 -m http.server 8000 --bind 127.0.0.1 --directory "$out"
fi
