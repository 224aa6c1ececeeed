#!/bin/sh
# Sets up, builds and runs the whole test suite. On Debian it first installs what the suite needs
# and the machine lacks, as root or through sudo: libfast-float-dev (the reader of reals),
# libgtest-dev (GoogleTest), mandoc (to lint
# the manual page), dpkg-dev and file (to build the Debian package), strace (to put faults into
# the program's system calls). With those, no test is skipped but where ptrace is not allowed.
# Usage: tools/test.sh [BUILD_FOLDER [CMAKE_OPTION...]]   (default folder: build)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
[ $# -gt 0 ] && shift

. tools/asroot.sh
need=$(buildneeds)
[ -e /usr/include/gtest/gtest.h ] || need="$need libgtest-dev"
command -v mandoc > /dev/null || need="$need mandoc"
command -v dpkg-shlibdeps > /dev/null || need="$need dpkg-dev"
command -v file > /dev/null || need="$need file"
command -v strace > /dev/null || need="$need strace"
# shellcheck disable=SC2086 # one word per package
installmissing "the test suite" $need

jobs=$(nproc 2> /dev/null || echo 2)
cmake -S . -B "$build" "$@"
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
