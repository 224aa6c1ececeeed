#!/usr/bin/env bash
# Counts the instructions of one complete piped run of 100 marks with callgrind, for markreport,
# the same dialogue written plainly with <stdio.h>, and an empty static C program (the floor),
# and the program's own instructions per mark: its count less the floor's, over the marks. Each
# runs with an empty environment, since the C library's start-up reads all of it.
# Usage: bench/runcost.sh [build folder, default build]
set -euo pipefail
build=${1:-build}
command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
marks=100
{
  echo "$marks"
  for i in $(seq 0 $((marks - 1))); do echo "$((50 + i % 50)).5"; done
} > "$work/marks"

instructions() {
  env -i "$(command -v valgrind)" --tool=callgrind --callgrind-out-file="$work/out" "$@" \
    < "$work/marks" > /dev/null 2> "$work/log"
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
}

# The same run handed one line per read, as a terminal hands over what is typed: a writer that
# pauses between lines far longer than the program takes for one.
instructionsbyline() {
  while IFS= read -r line; do
    printf '%s\n' "$line"
    sleep 0.05
  done < "$work/marks" |
    env -i "$(command -v valgrind)" --tool=callgrind --callgrind-out-file="$work/lines" "$@" \
      > /dev/null 2> "$work/linelog"
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/linelog"
}

floor=$(instructions "$build/bench/emptyprogram")
stdio=$(instructions "$build/bench/stdiopeer")
ours=$(instructions "$build/markreport")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf '%-34s %10s %s\n' "run of 100 marks" "instructions" "x floor"
printf '%-34s %10d %s\n' "empty static C program (floor)" "$floor" "1.00"
printf '%-34s %10d %s\n' "stdio peer" "$stdio" "$(ratio "$stdio" "$floor")"
printf '%-34s %10d %s\n' "markreport" "$ours" "$(ratio "$ours" "$floor")"
echo "markreport / stdio peer: $(ratio "$ours" "$stdio")"
echo "markreport's own instructions per mark: $(ratio "$((ours - floor))" "$marks")"
echo "stdio peer's own instructions per mark: $(ratio "$((stdio - floor))" "$marks")"
bylines=$(instructionsbyline "$build/markreport")
echo "markreport fed one line per read: $bylines instructions," \
  "$(ratio "$((bylines - floor))" "$marks") of its own per mark"
if command -v callgrind_annotate > /dev/null; then
  # Where markreport's instructions go, by function (its own instructions, not its callees'),
  # per mark: the last profile taken is markreport's.
  echo "markreport by function, instructions per mark:"
  callgrind_annotate --threshold=99 "$work/out" 2> /dev/null |
    awk -v marks="$marks" '/^ *[0-9,]+ .*:/ { n = $1; gsub(",", "", n); $1 = "";
      sub(/^ +\([^)]*\) +/, ""); sub(/ \[[^]]*\]$/, ""); sub(/^\?\?\?:/, ""); printf "  %8.1f %s\n", n / marks, $0 }' | head -n 16
fi
