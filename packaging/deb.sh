#!/bin/sh
# Builds the Debian package as Debian builds programs: linked dynamically, stripped, with the
# distribution's hardening flags, and every timestamp taken from the last commit, so that the
# same commit gives the same bytes wherever and whenever it is built.
# Usage: packaging/deb.sh OUTPUT_FOLDER
set -eu
source=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
if command -v dpkg-buildflags > /dev/null; then
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  CXXFLAGS=$(dpkg-buildflags --get CXXFLAGS) CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
  LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
  export CXXFLAGS="$CXXFLAGS $CPPFLAGS" LDFLAGS
fi
(cd "$source" && cmake --preset package -B "$build" > /dev/null)
cmake --build "$build" > /dev/null
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build/package" > /dev/null
# Packed again with every file's time set to the commit's, which dpkg-deb also gives the
# archive itself.
set -- "$build"/package/*.deb
dpkg-deb -R "$1" "$build/tree"
find "$build/tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --build "$build/tree" "$out/$(basename "$1")" > /dev/null
ls "$out/$(basename "$1")"
