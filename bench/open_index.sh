#!/bin/sh
# Opening an index in vd9main (to its main menu, with the table of authorities regenerated as
# a new index has it, then Exit and Save) in page order against the same entries in alphabetical
# order, for several sizes:
#   bench/open_index.sh [entries ...]      (default 200000 1000000)
# SEED=n draws other entries (see backup_lines.sh). page_sort_bench writes the entries of
# backup_lines.sh as an index's batches and puts a copy into page order; there every record
# begins "a, ", so one heading holds a subheading for every record. vd9main runs headless on
# each, its pool large enough for the records. Prints the records of the page-order index, the
# times in ms and the peak resident memory in MB of each, and the ratio page order /
# alphabetical. Each time is the fastest of REPEAT runs (default 1).
set -eu
repeat=${REPEAT:-1}
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- 200000 1000000
cmake --build build --target page_sort_bench load_index_bench vd9main >/dev/null
bin=$(pwd)/build/bin
run=$(pwd)/build/bench/load_index_bench
. bench/lib.sh
# The list file the definition names is missing (Esc); the main menu's Quit, Exit and Save,
# and a key for its last screen.
printf 'wait 100\nEsc\nwait 100\nQ\nwait 100\nEnter\nwait 100\nEnter\n' > "$work/keys"
# Opens the index copied to "$work/open" from "$1" with a pool of "$2" KB: "<ms> <KB>".
open_copy() {
  rm -rf "$work/open"; cp -r "$1" "$work/open"; rm -f "$work/keys.pos"
  set -- $(cd "$work/open" && VELDOR_CONSOLE="script:$work/keys" TZ=UTC0 "$run" \
             "$bin/vd9main.vdc" "-D$work/open" "-N$work/open/BENCH" "-M$2" 2> "$work/stderr")
  [ "$3" -le 1 ] || { cat "$work/stderr" >&2; echo "vd9main left with $3" >&2; exit 1; }
  echo "$1 $2"
}
printf '%9s %8s %9s %7s %9s %7s %10s\n' entries records alpha_ms peak_MB page_ms peak_MB \
  page/alpha
for n in "$@"; do
  bench/backup_lines.sh "$n" > "$work/in.VBK"
  rm -rf "$work/alpha" "$work/page"; mkdir "$work/alpha"
  build/bench/page_sort_bench prepare "$work/in.VBK" "$work/peer" "$work/alpha"
  cp -r "$work/alpha" "$work/page"
  set -- $(build/bench/page_sort_bench index "$work/page" 400000)
  records=$3
  pool_kb=$(( records * 150 / 1000 ))
  [ "$pool_kb" -ge 40000 ] || pool_kb=40000
  alpha=; page=
  for i in $(seq "$repeat"); do
    set -- $(open_copy "$work/alpha" "$pool_kb"); alpha=$(fastest "$alpha" "$1"); alpha_kb=$2
    set -- $(open_copy "$work/page" "$pool_kb"); page=$(fastest "$page" "$1"); page_kb=$2
  done
  awk -v n="$n" -v r="$records" -v a="$alpha" -v ak="$alpha_kb" -v p="$page" -v pk="$page_kb" \
      'BEGIN {
    if (a < 1) a = 1
    printf "%9d %8d %9d %7.1f %9d %7.1f %10.2f\n", n, r, a, ak / 1024, p, pk / 1024, p / a }'
done
