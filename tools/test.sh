#!/bin/sh
# Sets up, builds and runs the whole test suite. On Debian it first installs what the suite needs
# and the machine lacks (`testneeds` in tools/asroot.sh), as root or through sudo. With those, no
# test is skipped but where ptrace is not allowed.
# Usage: tools/test.sh [BUILD_FOLDER [CMAKE_OPTION...]]   (default folder: build)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
[ $# -gt 0 ] && shift

. tools/asroot.sh
# shellcheck disable=SC2046 # one word per package
installmissing "the test suite" $(testneeds)

jobs=$(nproc 2> /dev/null || echo 2)
cmake -S . -B "$build" "$@"
cmake --build "$build" -j "$jobs"
# The tests mostly wait on terminals and processes: four run at once for each core.
ctest --test-dir "$build" --output-on-failure -j "$((4 * jobs))" --output-junit junit.xml
