#!/bin/sh
# The page sort of a whole index against `LC_ALL=C sort -s -n` on the same page numbers, for
# several sizes:
#   bench/page_sort.sh [entries ...]      (default 100000 1000000)
# SEED=n draws other entries (see backup_lines.sh).
# Each input is a backup file from backup_lines.sh written as an index's batches and sorted into
# page order by page_sort_bench, each sort in a process of its own: to a ".PNO" text file in a
# block that holds every record (BLOCK_KB, default 400000), to the page-order index in that
# block, and to the text file in a small block that sends the records through run files (about
# an eighth of the records' room, at least 2,000 KB). sort -s -n gets the un-merged records as
# "<page> <record>" lines. Prints one table: the times in ms, each sort's peak resident memory
# in MB, the blocks in MB, the run files of the small block, and the ratios .PNO / sort -s -n
# and small block / large block; a peak past its block plus 32 MB is reported. Every run is
# made REPEAT times (default 3) and each time is the fastest of them.
set -eu
repeat=${REPEAT:-3}
block=${BLOCK_KB:-400000}
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- 100000 1000000
cmake --build build --target page_sort_bench >/dev/null
. bench/lib.sh
printf '%9s %8s %7s %7s %8s %7s %8s %8s %7s %5s %9s %6s %9s\n' entries records pno_ms \
  peak_MB index_ms peak_MB block_MB small_ms peak_MB runs sort-n_ms pno/n small/pno
for n in "$@"; do
  bench/backup_lines.sh "$n" > "$work/in.VBK"
  rm -rf "$work/index"; mkdir "$work/index"
  build/bench/page_sort_bench prepare "$work/in.VBK" "$work/peer" "$work/index"
  pno=; index=; small_ms=
  for i in $(seq "$repeat"); do
    set -- $(build/bench/page_sort_bench pno "$work/index" "$block")
    pno=$(fastest "$pno" "$1"); pno_kb=$2; records=$3
    # Some 45 bytes of pool a record; an eighth of that goes to each run.
    small=$(( records * 45 / 8 / 1000 ))
    [ "$small" -ge 2000 ] || small=2000
    set -- $(build/bench/page_sort_bench pno "$work/index" "$small")
    small_ms=$(fastest "$small_ms" "$1"); small_kb=$2; runs=$4
    rm -rf "$work/copy"; cp -r "$work/index" "$work/copy"
    set -- $(build/bench/page_sort_bench index "$work/copy" "$block")
    index=$(fastest "$index" "$1"); index_kb=$2
  done
  peer=
  for i in $(seq "$repeat"); do
    start=$(date +%s%N)
    LC_ALL=C sort -s -n "$work/peer" > "$work/sorted"
    peer=$(fastest "$peer" "$(ms_since "$start")")
  done
  awk -v n="$n" -v r="$records" -v p="$pno" -v pk="$pno_kb" -v x="$index" -v xk="$index_kb" \
      -v b="$block" -v s="$small_ms" -v sk="$small_kb" -v sb="$small" -v runs="$runs" \
      -v q="$peer" 'BEGIN {
    if (q < 1) q = 1; if (p < 1) p = 1
    printf "%9d %8d %7d %7.1f %8d %7.1f %8.1f %8d %7.1f %5d %9d %6.2f %9.2f\n", n, r, p,
           pk / 1024, x, xk / 1024, b / 1000, s, sk / 1024, runs, q, p / q, s / p
    if (sk / 1024 > sb / 1000 + 32) print "  the peak with the small block is past the block + 32 MB"
    if (pk / 1024 > b / 1000 + 32 || xk / 1024 > b / 1000 + 32)
      print "  a peak is past the block + 32 MB"
  }'
done
