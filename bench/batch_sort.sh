#!/bin/sh
# The in-memory sort of one batch against `LC_ALL=C sort -f` on the same lines:
#   bench/batch_sort.sh [lines] [record length]
# Prints both times and their ratio (the batch sort's time over sort's).
set -eu
cd "$(dirname "$0")/.."
lines=${1:-100000}
recsize=${2:-300}
cmake --build build --target batch_sort_bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Index-like lines: headings, subheadings and page references, with repeats.
awk -v n="$lines" 'BEGIN {
  srand(20261214)
  split("apple banana Cherry delta echo foxtrot golf hotel india juliet kilo lima mike " \
        "november oscar papa quebec romeo sierra tango uniform victor whiskey xray yankee " \
        "zulu O'\''Brien New York Newark", w, " ")
  for (i = 0; i < n; i++) {
    line = w[int(rand() * 30) + 1] " " w[int(rand() * 30) + 1]
    if (rand() < 0.6) line = line ", " w[int(rand() * 30) + 1] " " w[int(rand() * 30) + 1]
    print line " " int(rand() * 900 + 1) ", " int(rand() * 900 + 1)
  }
}' > "$work/lines"
start=$(date +%s%N)
LC_ALL=C sort -f "$work/lines" > "$work/sorted"
peer_ms=$(( ($(date +%s%N) - start) / 1000000 ))
ours_ms=$(build/bench/batch_sort_bench "$work/lines" "$recsize" 0)
echo "lines $lines, record length $recsize"
echo "LC_ALL=C sort -f: ${peer_ms} ms"
echo "batch sort (load, sort, rewrite): ${ours_ms} ms"
awk -v a="$ours_ms" -v b="$peer_ms" 'BEGIN { if (b < 1) b = 1; printf "ratio: %.2f\n", a / b }'
