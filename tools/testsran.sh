#!/bin/sh
# Prints the tests that the last ctest run in BUILD_FOLDER ran, by name, one a line, sorted (two
# long names that ctest shortens alike stand twice); with --skipped, only those that skipped,
# each as "NAME: REASON" (the reason the test gave). Two runs that ran the same tests print the
# same names, whatever folder or account they ran in.
# Usage: tools/testsran.sh [--skipped] BUILD_FOLDER
set -eu
skipped=no
if [ "${1:-}" = --skipped ]; then
  skipped=yes
  shift
fi
log=$1/Testing/Temporary/LastTest.log
[ -f "$log" ] || { echo "testsran.sh: no test run is recorded in $1" >&2; exit 1; }
# Each test's record starts "N/M Test: NAME"; GoogleTest writes a skip as "FILE:LINE: Skipped"
# with the reason on the next line, and tests/install_test.sh as "skipped: REASON".
awk -v skipped="$skipped" '
  /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); name = $0; names[name]++; next }
  /: Skipped$/ { getline; reason[name] = $0; next }
  /^skipped: / { sub(/^skipped: /, ""); reason[name] = $0 }
  /^Test Pass Reason:$/ { getline; if ($0 ~ /^Skip/ && !(name in reason)) reason[name] = "" }
  END {
    for (name in names) {
      if (skipped == "no") for (i = 0; i < names[name]; i++) print name
      else if (name in reason) print name ": " reason[name]
    }
  }' "$log" | LC_ALL=C sort
