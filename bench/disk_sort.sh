#!/bin/sh
# The disk sort of one batch, forced by a small pool into several run files, against the
# in-memory sort of the same batch:
#   bench/disk_sort.sh [lines] [record length] [runs] [large lines] [pool MB]
# Prints both times, each the best of five, and their ratio (the disk sort's time over the
# in-memory sort's); then the peak resident memory of the disk sort of a batch of `large lines`
# in a pool of `pool MB`, much smaller than the batch, beside the pool's size.
set -eu
cd "$(dirname "$0")/.."
lines=${1:-100000}
recsize=${2:-300}
runs=${3:-8}
large_lines=${4:-400000}
pool_mb=${5:-4}
cmake --build build --target batch_sort_bench disk_sort_bench >/dev/null
. bench/lib.sh
bench/index_lines.sh "$lines" > "$work/lines"
best_of_five() {
  for i in 1 2 3 4 5; do "$@"; done | sort -n | head -n 1
}
memory_ms=$(best_of_five build/bench/batch_sort_bench "$work/lines" "$recsize" 0)
disk=$(best_of_five build/bench/disk_sort_bench "$work/lines" "$recsize" "$runs" 0)
disk_ms=${disk%% *}
echo "lines $lines, record length $recsize, $runs run files"
echo "in-memory sort (load, sort, rewrite): ${memory_ms} ms"
echo "disk sort (blocks, runs, merge, replace): ${disk_ms} ms"
awk -v a="$disk_ms" -v b="$memory_ms" 'BEGIN { if (b < 1) b = 1; printf "ratio: %.2f\n", a / b }'
bench/index_lines.sh "$large_lines" > "$work/large"
build/bench/disk_sort_bench "$work/large" "$recsize" 1 0 "$pool_mb" |
  awk -v n="$large_lines" '{ printf "disk sort of %d lines in a %.1f MB pool: %.0f ms, peak resident memory %.1f MB\n", n, $3 / 1024, $1, $2 / 1024 }'
