#!/bin/sh
# Replace all in Inspect through the real program, automatic sort on and off, for several
# sizes:
#   bench/replace_all.sh [entries ...]      (default 200000 1000000)
# FIND and REPLACE set the texts (default "delta golf" and "delta golfs", held by one entry in
# 130 at 200,000 entries, each moving a little way on as it changes); SEED=n draws others (see
# backup_lines.sh). Each time is the fastest of REPEAT runs (default 3). BIN=folder runs the
# vd9main.vdc of another build, to compare.
#
# vd9main runs headless in a temporary folder. A new index is made and backup_lines.sh's
# entries read into it with "Read, no checks" and written (untimed), then each timed run opens
# the index, goes to Inspect, replaces FIND by REPLACE from the first entry with A (replace
# all) at the first match, leaves Inspect and writes the index. The same run without the
# replacing is timed too, and the fastest of those taken off the fastest replace run, so that
# `on_ms` and `off_ms` are the replacing alone, with automatic sort on (the pool large enough
# for the entries) and off (-A).
# After each run the batch files must hold REPLACE as often as the entries held FIND, and
# never REPLACE with FIND replaced in it again.
#
# Columns: `changed` the entries holding FIND, `on_ms` and `off_ms`, `on/off`.
set -eu
repeat=${REPEAT:-3}
find=${FIND:-delta golf}
replace=${REPLACE:-delta golfs}
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- 200000 1000000
cmake --build build --target load_index_bench vd9main >/dev/null
bin=${BIN:-$(pwd)/build/bin}
run=$(pwd)/build/bench/load_index_bench
. bench/lib.sh
read_keys='wait 100\nDown\nDown\nDown\nDown\nEnter\nwait 100\nEnter\nwait 100\nEnter\nwait 100\nY\n'
# Inspect, then (between the two halves) the replacing, then back and write.
inspect_keys='wait 100\ni\nwait 100\n'
replace_keys="Ctrl+A\nwait 100\ntype $find\nEnter\nwait 100\ntype $replace\nEnter\nwait 100\n"
replace_keys="$replace_keys+\nwait 100\na\nwait 100\n"
leave_keys='F1\nwait 100\nW\n'
# An entry replaced twice would hold this.
twice=$(printf '%s' "$replace" | sed "s/$find/$replace/")
# How often the batch files hold a text (fixed records, no line ends).
held() { cat "$work"/book*.IND | LC_ALL=C grep -o -a -F "$1" | wc -l; }
printf '%9s %8s %8s %8s %7s\n' entries changed on_ms off_ms on/off
for n in "$@"; do
  # Volume references in backslashes would each stop the load with a box; plain 3.45 instead.
  bench/backup_lines.sh "$n" | LC_ALL=C sed -E 's/\\([0-9]+\.[0-9-]+)\\/\1/g' > "$work/in.VBK"
  expected=$(LC_ALL=C grep -o -a -F "$find" "$work/in.VBK" | wc -l)
  changed=$(LC_ALL=C grep -c -a -F "$find" "$work/in.VBK")
  pool_kb=$(( n * 150 / 1000 ))
  [ "$pool_kb" -ge 40000 ] || pool_kb=40000
  on=; off=; on_base=; off_base=
  for i in $(seq "$repeat"); do
    for mode in on off; do
      if [ "$mode" = on ]; then option="-M$pool_kb"; else option=-A; fi
      rm -f "$work"/book*
      cp "$work/in.VBK" "$work/book.VBK"
      edit 'Enter\nEnter\nQ\nEnter\n' > /dev/null
      edit "${read_keys}wait 100\nW\n" "$option" > /dev/null
      mkdir -p "$work/loaded"
      cp -p "$work"/book* "$work/loaded/"
      set -- $(edit "${inspect_keys}${leave_keys}" "$option")
      base=$1
      cp -p "$work"/loaded/book* "$work/"
      set -- $(edit "${inspect_keys}${replace_keys}${leave_keys}" "$option")
      took=$1
      got=$(held "$replace")
      [ "$got" -eq "$expected" ] && [ "$(held "$twice")" -eq 0 ] || {
        cat "$work/stderr" >&2
        echo "$n entries, automatic sort $mode: \"$replace\" held $got times, not $expected," \
             "\"$twice\" $(held "$twice") times" >&2
        exit 1; }
      if [ "$mode" = on ]; then
        on=$(fastest "$on" "$took"); on_base=$(fastest "$on_base" "$base")
      else
        off=$(fastest "$off" "$took"); off_base=$(fastest "$off_base" "$base")
      fi
    done
  done
  awk -v n="$n" -v c="$changed" -v on=$(( on - on_base )) -v off=$(( off - off_base )) 'BEGIN {
    d = off < 1 ? 1 : off
    printf "%9d %8d %8d %8d %7.2f\n", n, c, on, off, on / d }'
done
