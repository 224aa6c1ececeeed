#!/bin/sh
# Sets up, builds and starts the program, and builds nothing else. On Debian it first installs
# what building needs and the machine lacks, libfast-float-dev (the reader of reals), as root or
# through sudo; elsewhere it names it.
# Usage: tools/run.sh [BUILD_FOLDER [CMAKE_OPTION...]]   (default folder: build)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
[ $# -gt 0 ] && shift

. tools/asroot.sh
# shellcheck disable=SC2046 # one word per package
installmissing "building the program" $(buildneeds)

cmake -S . -B "$build" "$@"
# Only the program: the tests and benchmarks are the second command's.
cmake --build "$build" --target markreport -j "$(nproc 2> /dev/null || echo 2)"
exec "$build/markreport"
