#!/bin/sh
# Prints the tests that the last test run in BUILD_FOLDER ran, by name, one a line, sorted; with
# --skipped, only those that skipped, each as "NAME: REASON" (the reason the test gave). Two runs
# that ran the same tests print the same names, whatever folder or account they ran in. It reads
# the run's JUnit report, BUILD_FOLDER/junit.xml, which `ctest --output-junit junit.xml` writes.
# Usage: tools/testsran.sh [--skipped] BUILD_FOLDER
set -eu
skipped=no
if [ "${1:-}" = --skipped ]; then
  skipped=yes
  shift
fi
report=$1/junit.xml
[ -f "$report" ] || { echo "testsran.sh: no JUnit report of a test run in $1" >&2; exit 1; }
# Each test is a <testcase name="NAME" ...>; what it printed follows. A skip shows there as
# GoogleTest's "FILE:LINE: Skipped", with the reason on the next line, under the "[ RUN ] TEST"
# of the test that skipped (one of many, where one entry runs a whole test executable, as under
# an emulator), or as tests/install_test.sh's "skipped: REASON".
awk -v skipped="$skipped" '
  function unescaped(text) {
    gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&quot;/, "\"", text)
    gsub(/&apos;/, "\047", text); gsub(/&amp;/, "\\&", text)
    return text
  }
  /<testcase name="/ {
    name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name); name = unescaped(name)
    if (skipped == "no") print name
    next
  }
  /\[ RUN      \] / { name = $0; sub(/.*\[ RUN      \] /, "", name); next }
  /: Skipped$/ { getline; reason[name] = unescaped($0); next }
  /^skipped: / { line = $0; sub(/^skipped: /, "", line); reason[name] = unescaped(line) }
  END { if (skipped == "yes") for (name in reason) print name ": " reason[name] }
' "$report" | LC_ALL=C sort
