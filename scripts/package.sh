#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source and binary packages from the committed tree, checks them with lintian
# and runs their autopkgtest, as a Debian packager would. Needs Debian 12 and root (or sudo) to
# install the packaging tools and the build dependencies.
#
#   scripts/package.sh [FOLDER]
#
# Everything happens in FOLDER (default: a new temporary folder): a `git archive` of HEAD, the
# .orig.tar.xz, the .dsc, sylvanor_*.deb and the logs, so the repository and its build/ stay as
# they were; uncommitted changes are not packaged. autopkgtest's null runner tests on this
# machine itself: it installs the package built here (`apt-get purge sylvanor` removes it).
set -euo pipefail
cd "$(dirname "$0")/.."

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
apt_install() {
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "$@"
}

work=${1:-$(mktemp -d "${TMPDIR:-/tmp}/sylvanor-package.XXXXXX")}
mkdir -p "$work"
work=$(cd "$work" && pwd)
echo "Packaging in $work"

echo "Installing the packaging tools (log: $work/setup.log)"
{ "${sudo_cmd[@]}" apt-get update &&
  apt_install build-essential dpkg-dev debhelper fakeroot lintian autopkgtest git xz-utils; } \
    >"$work/setup.log" 2>&1 || { tail -n 5 "$work/setup.log" >&2; exit 1; }

version=$(git show HEAD:debian/changelog | dpkg-parsechangelog -l - -S Version)
upstream=${version%-*}
source_dir="$work/sylvanor-$upstream"
rm -rf "$source_dir"
git archive --prefix="sylvanor-$upstream/" HEAD | tar -x -C "$work"
# The upstream tarball is the tree without debian/, which goes into the .debian.tar.xz.
git archive --format=tar --prefix="sylvanor-$upstream/" HEAD -- . ':(exclude)debian' |
    xz -9 >"$work/sylvanor_$upstream.orig.tar.xz"

echo "Installing the build dependencies (log: $work/setup.log)"
(cd "$source_dir" && DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get build-dep -y ./) \
    >>"$work/setup.log" 2>&1 || { tail -n 5 "$work/setup.log" >&2; exit 1; }

echo "Building the source and binary packages; the build runs the tests (log: $work/build.log)"
(cd "$source_dir" && dpkg-buildpackage -us -uc -J"$(nproc)") >"$work/build.log" 2>&1 || {
    tail -n 30 "$work/build.log" >&2
    exit 1
}
grep -E '^[0-9]+% tests passed' "$work/build.log" || true
changes=$(ls "$work"/sylvanor_"$version"_*.changes)
ls "$work"/*.deb "$work"/*.dsc

echo "lintian (errors and warnings fail; info and pedantic tags are shown too)"
lintian --display-info --pedantic --fail-on error,warning "$changes"

echo "autopkgtest, null runner (log: $work/autopkgtest.log)"
"${sudo_cmd[@]}" autopkgtest --output-dir "$work/autopkgtest" "$changes" -- null \
    >"$work/autopkgtest.log" 2>&1 || {
    tail -n 40 "$work/autopkgtest.log" >&2
    exit 1
}
cat "$work/autopkgtest/summary"
echo "Done: the package and its logs are in $work"
