#!/bin/sh
# The merge with the cross-reference check on (batch 12 written as the merge goes) against the
# same merge with it off, for several sizes:
#   bench/xref_merge.sh [entries ...]      (default 200000 1000000)
# SEED=n draws other entries (see backup_lines.sh). Each input is sorted and merged by
# sort_index_bench with the programs' default pool, once without and once with "xref". Prints
# the merge's time and the process's peak resident memory for each, the entries with a see or
# see-also reference, and the ratios of the times and of the peaks (check on / off). Each time
# is the fastest of REPEAT runs (default 1); the peaks are the last run's. WIDE=n adds one main
# heading typed in two forms that key alike ("bread", "^bread^"), n subheadings between them, and
# a see reference to every tenth; MODE=check runs the check itself at the merge's end (batch 12
# sorted and walked), where the default only writes batch 12: so the check looks each target
# up through the whole run of the heading.
set -eu
repeat=${REPEAT:-1}
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- 200000 1000000
cmake --build build --target sort_index_bench >/dev/null
. bench/lib.sh
printf '%9s %8s %7s %8s %7s %9s %7s %9s\n' entries off_ms peak_MB on_ms peak_MB see_lines \
  on/off peak/peak
for n in "$@"; do
  bench/backup_lines.sh "$n" > "$work/in.VBK"
  awk -v wide="${WIDE:-0}" 'BEGIN {
    for (i = 0; i < wide; ++i) {
      printf "%s, s%06d, %d\r\n", i % 2 ? "^bread^" : "bread", i, i % 900 + 1
      if (i % 10 == 0) printf "dough%06d ^see^ bread, s%06d\r\n", i, i
    } }' >> "$work/in.VBK"
  xrefs=$(grep -c '\^see' "$work/in.VBK" || true)
  off=; on=
  for i in $(seq "$repeat"); do
    set -- $(build/bench/sort_index_bench "$work/in.VBK" 0 300)
    off=$(fastest "$off" "$8"); off_kb=$9
    set -- $(build/bench/sort_index_bench "$work/in.VBK" 0 300 "${MODE:-xref}")
    on=$(fastest "$on" "$8"); on_kb=$9
  done
  awk -v n="$n" -v off="$off" -v ok="$off_kb" -v on="$on" -v nk="$on_kb" -v x="$xrefs" 'BEGIN {
    if (off < 1) off = 1
    printf "%9d %8d %7.1f %8d %7.1f %9d %7.2f %9.2f\n", n, off, ok / 1024, on, nk / 1024, x,
           on / off, nk / ok }'
done
