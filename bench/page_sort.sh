#!/bin/sh
# The page sort of a whole index against `LC_ALL=C sort -s -n` on the same page numbers, for
# several sizes:
#   bench/page_sort.sh [entries ...]      (default 100000 1000000)
# SEED=n draws other entries (see backup_lines.sh).
# Each input is a backup file from backup_lines.sh written as an index's batches and sorted into
# page order by page_sort_bench: to a ".PNO" text file and to the page-order index, once in a
# block that holds every record (BLOCK_KB, default 400000) and once in a small one that sends
# the records through run files (an eighth of the records' room, at least 2,000 KB). sort -s -n
# gets the un-merged records as "<page> <record>" lines. Prints one table: the times in ms, the
# peak resident memory in MB, the block in MB, and the ratios .PNO / sort -s -n, small block /
# large block. Every run is made REPEAT times (default 3) and each time is the fastest of them.
set -eu
repeat=${REPEAT:-3}
block=${BLOCK_KB:-400000}
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- 100000 1000000
cmake --build build --target page_sort_bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
fastest() { if [ -z "$1" ] || [ "$2" -lt "$1" ]; then echo "$2"; else echo "$1"; fi; }
printf '%9s %8s %7s %8s %7s %8s %8s %7s %5s %9s %7s %7s\n' entries records pno_ms index_ms \
  peak_MB block_MB small_ms peak_MB runs sort-n_ms pno/n small/pno
for n in "$@"; do
  bench/backup_lines.sh "$n" > "$work/in.VBK"
  pno=; index=; small_ms=; small=
  for i in $(seq "$repeat"); do
    set -- $(build/bench/page_sort_bench "$work/in.VBK" "$work/peer" "$block")
    pno=$(fastest "$pno" "${2%.*}"); index=$(fastest "$index" "${5%.*}")
    peak=$6; records=$8
    # Some 45 bytes of pool a record; an eighth of that sends them through run files.
    [ -n "$small" ] || small=$(( records * 45 / 8 / 1000 ))
    [ "$small" -ge 2000 ] || small=2000
    set -- $(build/bench/page_sort_bench "$work/in.VBK" "$work/peer" "$small")
    small_ms=$(fastest "$small_ms" "${2%.*}"); small_peak=$6; runs=${10}
  done
  peer=
  for i in $(seq "$repeat"); do
    start=$(date +%s%N)
    LC_ALL=C sort -s -n "$work/peer" > "$work/sorted"
    peer=$(fastest "$peer" "$(ms_since "$start")")
  done
  awk -v n="$n" -v r="$records" -v p="$pno" -v x="$index" -v pk="$peak" -v b="$block" \
      -v s="$small_ms" -v sk="$small_peak" -v sb="$small" -v runs="$runs" -v q="$peer" 'BEGIN {
    if (q < 1) q = 1; if (p < 1) p = 1
    printf "%9d %8d %7d %8d %7.1f %8.1f %8d %7.1f %5d %9d %7.2f %7.2f\n", n, r, p, x, pk / 1024,
           b / 1000, s, sk / 1024, runs, q, p / q, s / p
    if (sk / 1024 > sb / 1000 + 32) print "  peak memory of the small block past the block + 32 MB"
  }'
done
