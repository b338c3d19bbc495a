#!/bin/sh
# Entries typed on vd9main's Add only screen in a large index, the table of authorities in use
# and regenerated after each entry (the defaults), against the same entries typed with no table
# in use, for several sizes:
#   bench/add_entries.sh [entries ...]      (default 200000 1000000)
# SEED=n draws other entries (see backup_lines.sh); TYPED=n types that many (default 40);
# AUTOSORT=off types them with automatic sort off (-A), where the new entries wait in the pool
# until the screen is left; SPREAD=on begins the typed headings with the letters of every
# batch in turn instead of all with "t"; BIN=folder runs the vd9main.vdc of another build.
# page_sort_bench writes the entries of backup_lines.sh as an index's batches; vd9main runs
# headless on a copy, automatic sort on and its pool large enough for the entries (or off):
# opened, Add only, the typed entries, leaving the screen, Exit and Save; and the same without
# typing. The time an entry takes is the difference over the entries typed. Prints the ms an
# entry takes with the table and without, their ratio, and the peak resident memory in MB of
# the run with the table. Each time is the fastest of REPEAT runs (default 1).
set -eu
repeat=${REPEAT:-1}
typed=${TYPED:-40}
autosort=${AUTOSORT:-on}
spread=${SPREAD:-off}
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- 200000 1000000
cmake --build build --target page_sort_bench load_index_bench vd9main >/dev/null
bin=${BIN:-$(pwd)/build/bin}
run=$(pwd)/build/bench/load_index_bench
. bench/lib.sh
# The first word of typed heading "$1": "typed", or with SPREAD=on a word for each batch's
# first letters in turn.
word() {
  [ "$spread" = on ] || { echo typed; return; }
  set -- "$(( $1 % 10 ))" apple birch cedar dune gorse juniper maple pine sedge yew
  shift "$(( $1 + 1 ))"
  echo "$1"
}
# The list file the definition names is missing (Esc); Add only with "$1" entries typed; the
# main menu's Quit, Exit and Save, and a key for its last screen.
keys() {
  printf 'wait 100\nEsc\nwait 100\nA\nwait 100\n'
  i=0
  while [ "$i" -lt "$1" ]; do
    printf 'type %s heading %d, subheading %d, %d\nEnter\n' "$(word "$i")" "$i" "$(( i % 3 ))" \
      "$(( i + 1 ))"
    i=$(( i + 1 ))
  done
  printf 'F1\nwait 100\nQ\nwait 100\nEnter\nwait 100\nEnter\n'
}
# vd9main on a copy of the index, typing "$1" entries, the table in use when "$2" is on, the
# pool "$3" KB: "<ms> <KB>".
session() {
  rm -rf "$work/open"; cp -r "$work/index" "$work/open"; rm -f "$work/keys.pos"
  keys "$1" > "$work/keys"
  # Opened afresh rather than handed over, so that the authority defaults below are read; with
  # automatic sort on, as a new index has it (AUTOSORT=off: off).
  rm -f "$work/open/BENCH.tmp"
  sort_off=
  if [ "$autosort" = on ]; then
    sed -i 's/^INSTASORT  *0 /INSTASORT 1 /' "$work/open/BENCH.vd9"
  else
    sort_off=-A
  fi
  [ "$2" = on ] || printf '%s\r\n' '; no table' \
    'AUTHORITY_DEF "7.00 authority definition" 0 0 ;' 'USE_AUTHORITY_TABLE 0 0 1 ;' \
    > "$work/open/default9.au9"
  set -- $(cd "$work/open" && VELDOR_CONSOLE="script:$work/keys" TZ=UTC0 "$run" \
             "$bin/vd9main.vdc" "-D$work/open" "-N$work/open/BENCH" "-M$3" $sort_off \
             2> "$work/stderr")
  [ "$3" -le 1 ] || { cat "$work/stderr" >&2; echo "vd9main left with $3" >&2; exit 1; }
  echo "$1 $2"
}
printf '%9s %6s %8s %8s %7s %7s\n' entries typed on_ms off_ms on/off peak_MB
for n in "$@"; do
  bench/backup_lines.sh "$n" > "$work/in.VBK"
  rm -rf "$work/index"; mkdir "$work/index"
  build/bench/page_sort_bench prepare "$work/in.VBK" "$work/peer" "$work/index"
  pool_kb=$(( n * 150 / 1000 ))
  [ "$pool_kb" -ge 40000 ] || pool_kb=40000
  on0=; on=; off0=; off=
  for i in $(seq "$repeat"); do
    set -- $(session 0 on "$pool_kb"); on0=$(fastest "$on0" "$1")
    set -- $(session "$typed" on "$pool_kb"); on=$(fastest "$on" "$1"); peak=$2
    set -- $(session 0 off "$pool_kb"); off0=$(fastest "$off0" "$1")
    set -- $(session "$typed" off "$pool_kb"); off=$(fastest "$off" "$1")
  done
  awk -v n="$n" -v t="$typed" -v on0="$on0" -v on="$on" -v off0="$off0" -v off="$off" \
      -v pk="$peak" 'BEGIN {
    a = (on - on0) / t; b = (off - off0) / t
    # Within the noise of the runs an entry without a table may come out at nothing or below.
    ratio = b >= 1 ? sprintf("%7.2f", a / b) : sprintf("%7s", "-")
    printf "%9d %6d %8.1f %8.1f %s %7.1f\n", n, t, a, b, ratio, pk / 1024 }'
done
