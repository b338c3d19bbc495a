#!/bin/sh
# The quick RTF file of a whole index (vd9print -R, headless) against a plain read of the same
# index's batch records (`cat` of its batch files), for several sizes:
#   bench/print_index.sh [entries ...]      (default 100000)
# Each index is made from backup_lines.sh's entries by sort_index_bench (stored, sorted and
# merged, record length 300) and handed over as vd9main leaves it for -R; the prepared settings
# are those the build puts beside the programs. Prints the fastest of REPEAT runs (default 3) of
# each, in ms, the size of the RTF file and the ratio print / read.
set -eu
repeat=${REPEAT:-3}
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- 100000
cmake --build build --target sort_index_bench print_index_bench vd9print >/dev/null
bin=$(pwd)/build/bin
. bench/lib.sh
printf '%9s %8s %8s %9s %8s\n' entries read_ms print_ms rtf_KB print/read
for n in "$@"; do
  bench/backup_lines.sh "$n" > "$work/in.VBK"
  folder=$(SORT_INDEX_KEEP=1 build/bench/sort_index_bench "$work/in.VBK" 0 300 2>&1 >/dev/null)
  index=$folder/BENCH
  build/bench/print_index_bench "$index" 300 "$bin"
  # The finished window waits for a key; the pause keeps it from the output's interrupt check.
  printf 'wait 100\nEnter\n' > "$work/keys"
  read_ms=; print_ms=
  for i in $(seq "$repeat"); do
    start=$(date +%s%N)
    cat "$index"*.IND > /dev/null
    read_ms=$(fastest "$read_ms" "$(ms_since "$start")")
    rm -f "$index".000.RTF "$work/keys.pos"
    start=$(date +%s%N)
    VELDOR_CONSOLE="script:$work/keys" TZ=UTC0 "$bin/vd9print.vdc" "-N$index" "-D$bin" -R
    print_ms=$(fastest "$print_ms" "$(ms_since "$start")")
    [ -s "$index".000.RTF ] || { echo "no quick RTF file for $n entries" >&2; exit 1; }
  done
  rtf_kb=$(( $(wc -c < "$index".000.RTF) / 1024 ))
  rm -rf "$folder"
  awk -v n="$n" -v r="$read_ms" -v p="$print_ms" -v k="$rtf_kb" 'BEGIN {
    if (r < 1) r = 1
    printf "%9d %8d %8d %9d %8.1f\n", n, r, p, k, p / r }'
done
