#!/bin/sh
# The in-memory sort of one batch against `LC_ALL=C sort -f` on the same lines:
#   bench/batch_sort.sh [lines] [record length]
# Prints both times and their ratio (the batch sort's time over sort's).
set -eu
cd "$(dirname "$0")/.."
lines=${1:-100000}
recsize=${2:-300}
cmake --build build --target batch_sort_bench >/dev/null
. bench/lib.sh
bench/index_lines.sh "$lines" > "$work/lines"
start=$(date +%s%N)
LC_ALL=C sort -f "$work/lines" > "$work/sorted"
peer_ms=$(( ($(date +%s%N) - start) / 1000000 ))
ours_ms=$(build/bench/batch_sort_bench "$work/lines" "$recsize" 0)
echo "lines $lines, record length $recsize"
echo "LC_ALL=C sort -f: ${peer_ms} ms"
echo "batch sort (load, sort, rewrite): ${ours_ms} ms"
awk -v a="$ours_ms" -v b="$peer_ms" 'BEGIN { if (b < 1) b = 1; printf "ratio: %.2f\n", a / b }'
