#!/bin/sh
# The sort and merge of a whole index against `LC_ALL=C sort -f` on the same entries, for
# several sizes:
#   bench/sort_index.sh [entries ...]      (default 5000 30000 100000 1000000)
# SEED=n draws other entries (see backup_lines.sh). INPUT=harsh takes a harsher index instead
# (harsh_lines: every heading in several cases and forms, a few headings with most of the
# entries, see and see-also references with up to three targets; SEED=n draws others there too).
# Each input is a backup file from backup_lines.sh, stored in a new index with the settings a
# new index has (the default definition and the default changed-word and ignored-word lists;
# LISTS=empty leaves the two lists empty) and sorted without the menu, then merged: once with
# the programs' default pool (40,000 KB, the batches sorted in memory) and once with a small
# pool that sends the large batches through the disk sort.
# sort -f gets the same lines with the markup characters and brace groups taken out. Prints one
# table: the phase times in ms, the peak resident memory in MB, and the ratios sort / sort -f,
# (sort + merge) / sort -f and disk sort / memory sort. Every run is made REPEAT times (default 3)
# and each time is the fastest of them, so that a busy moment of the machine does not count.
set -eu
repeat=${REPEAT:-3}
lists=default
[ "${LISTS:-}" != empty ] || lists=empty-lists
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- 5000 30000 100000 1000000
cmake --build build --target sort_index_bench harsh_lines >/dev/null
. bench/lib.sh
printf '%9s %8s %8s %8s %7s %8s %7s %8s %8s %7s %7s %7s\n' entries store_ms sort_ms merge_ms \
  peak_MB disk_ms peak_MB pool_KB sort-f_ms sort/f s+m/f disk/mem
for n in "$@"; do
  if [ "${INPUT:-}" = harsh ]; then
    build/bench/harsh_lines "$n" "${SEED:-1}" > "$work/in.VBK"
  else
    bench/backup_lines.sh "$n" > "$work/in.VBK"
  fi
  LC_ALL=C sed 's/\r$//; s/{[^}]*}//g; s/[\^\\~]//g' "$work/in.VBK" > "$work/plain"
  peer=
  for i in $(seq "$repeat"); do
    start=$(date +%s%N)
    LC_ALL=C sort -f "$work/plain" > "$work/sorted"
    peer=$(fastest "$peer" "$(ms_since "$start")")
  done
  # A pool of about a quarter of the largest batch, but room for the run windows.
  small=$(( n * 3 / 1000 ))
  [ "$small" -ge 256 ] || small=256
  store=; sort_ms=; merge_ms=; disk_ms=
  for i in $(seq "$repeat"); do
    set -- $(build/bench/sort_index_bench "$work/in.VBK" 0 300 "$lists")
    store=$(fastest "$store" "$2"); sort_ms=$(fastest "$sort_ms" "$5")
    merge_ms=$(fastest "$merge_ms" "$8"); sort_kb=$9
    set -- $(build/bench/sort_index_bench "$work/in.VBK" "$small" 300 "$lists")
    disk_ms=$(fastest "$disk_ms" "$5"); disk_kb=$9
  done
  awk -v n="$n" -v st="$store" -v so="$sort_ms" -v me="$merge_ms" -v sk="$sort_kb" \
      -v d="$disk_ms" -v dk="$disk_kb" -v pool="$small" -v p="$peer" 'BEGIN {
    if (p < 1) p = 1; if (so < 1) so = 1
    printf "%9d %8d %8d %8d %7.1f %8d %7.1f %8d %8d %7.2f %7.2f %7.2f\n", n, st, so, me,
           sk / 1024, d, dk / 1024, pool, p, so / p, (so + me) / p, d / so }'
done
