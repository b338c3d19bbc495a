#!/bin/sh
# Loading a backup into a new index through the real programs, against `LC_ALL=C sort -f` of the
# same lines, and the whole chain (load, Combined sort and merge, quick RTF file) against
# makeindex on the same entries, for several sizes:
#   bench/load_index.sh [entries ...]      (default 100000 1000000)
# SEED=n draws other entries (see backup_lines.sh). Each time is the fastest of REPEAT runs
# (default 3).
#
# The entries are backup_lines.sh's, with its volume references in backslashes (\3.45\, which
# the page checks of a load refuse, each with a box to answer) written as plain 3.45. vd9main
# runs headless in a temporary folder holding the index and the prepared quick-file settings:
# a new index is made first (untimed), then one run reads the backup with "Read, no checks"
# (answering Y when it offers the older page checks), with automatic sort off (-A) or on (the
# pool large enough for the entries), and writes it to disk. The chain is one vd9main run with
# automatic sort off that reads the backup, runs Combined sort and merge and leaves for the
# quick RTF file, then vd9print -R writing it. makeindex (TeX Live's, installed when missing)
# reads an \indexentry file made from the same backup: each heading, subheadings as levels,
# each page a page, ranges as range pairs, volumes as composite pages, see references as see.
#
# Columns: `off_ms` and `on_ms` the load with automatic sort off and on, `peak_MB` the load's
# peak resident memory with it on and `pool_MB` its pool, `sort-f_ms` the peer, `chain_ms` the
# chain (both programs), `mkidx_ms` makeindex; the ratios off/sort -f, on/sort -f and
# chain/makeindex.
set -eu
repeat=${REPEAT:-3}
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- 100000 1000000
if ! command -v makeindex >/dev/null 2>&1; then
  echo "installing makeindex (texlive-binaries)" >&2
  sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends texlive-binaries >/dev/null
fi
cmake --build build --target load_index_bench vd9main vd9print prepared_print_files >/dev/null
bin=$(pwd)/build/bin
run=$(pwd)/build/bench/load_index_bench
. bench/lib.sh
for name in RTFDEFAULT.VWP TXTDEFAULT.VWP RTFDEFAULT.QSU TXTDEFAULT.QSU rtfv9init.txt; do
  cp "$bin/$name" "$work/$name"
done
new_index() {
  rm -f "$work"/book*
  cp "$work/in.VBK" "$work/book.VBK"
  edit 'Enter\nEnter\nQ\nEnter\n' > /dev/null
  new_index_entries=$(entries_held)
}
# Input, "Read, no checks", the drive, the file offered (book.VBK), the options; Y takes the
# older page checks when they are offered. The pauses keep the keys from the load's check for
# an interrupting key.
read_keys='wait 100\nDown\nDown\nDown\nDown\nEnter\nwait 100\nEnter\nwait 100\nEnter\nwait 100\nY\n'
# The entries the batch headers count.
entries_held() {
  total=0
  for b in 1 2 3 4 5 6 7 8 9 10 11; do
    total=$(( total + $(od -An -tu4 -j4 -N4 "$work/book$b.IND") - 1 ))
  done
  echo "$total"
}
# A new index already holds its own entries (the query recording its creation): the load adds
# the backup's to them.
check_held() {
  [ "$(entries_held)" -eq "$(( $1 + new_index_entries ))" ] || {
    cat "$work/stderr" >&2
    echo "$2: $(entries_held) entries held, not $1 + $new_index_entries" >&2; exit 1; }
}
printf '%9s %8s %8s %7s %7s %9s %9s %9s %7s %7s %11s\n' entries off_ms on_ms peak_MB pool_MB \
  sort-f_ms chain_ms mkidx_ms off/f on/f chain/mkidx
for n in "$@"; do
  bench/backup_lines.sh "$n" | LC_ALL=C sed -E 's/\\([0-9]+\.[0-9-]+)\\/\1/g' > "$work/in.VBK"
  LC_ALL=C sed 's/\r$//; s/{[^}]*}//g; s/[\^\\~]//g' "$work/in.VBK" > "$work/plain"
  LC_ALL=C awk '
    # The page part: page numbers, roman numerals, ranges and volumes after the last text.
    function page(p) { gsub(/\./, "-", p); return p }
    {
      line = $0
      see = ""
      if (match(line, / see also /)) { see = "seealso{" substr(line, RSTART + 10) "}"; line = substr(line, 1, RSTART - 1) }
      else if (match(line, / see /)) { see = "see{" substr(line, RSTART + 5) "}"; line = substr(line, 1, RSTART - 1) }
      refs = ""
      if (see == "" && match(line, / [0-9ivx][-0-9.ivx]*(, [0-9ivx][-0-9.ivx]*)*$/)) {
        refs = substr(line, RSTART + 1); line = substr(line, 1, RSTART - 1)
      }
      gsub(/, /, "!", line)
      if (see != "") { printf "\\indexentry{%s|%s}{1}\n", line, see; next }
      n = split(refs, r, ", ")
      for (i = 1; i <= n; i++) {
        if (split(r[i], range, "-") == 2 && r[i] !~ /\./) {
          printf "\\indexentry{%s|(}{%s}\n\\indexentry{%s|)}{%s}\n", line, range[1], line, range[2]
        } else if (r[i] ~ /\..*-/) {
          split(r[i], vr, "-"); split(vr[1], v, ".")
          printf "\\indexentry{%s|(}{%s-%s}\n\\indexentry{%s|)}{%s-%s}\n", line, v[1], v[2], line, v[1], vr[2]
        } else {
          printf "\\indexentry{%s}{%s}\n", line, page(r[i])
        }
      }
    }' "$work/plain" > "$work/entries.idx"
  pool_kb=$(( n * 150 / 1000 ))
  [ "$pool_kb" -ge 40000 ] || pool_kb=40000
  peer=; off=; on=; peak=; chain=; mkidx=
  for i in $(seq "$repeat"); do
    start=$(date +%s%N)
    LC_ALL=C sort -f "$work/plain" > "$work/sorted"
    peer=$(fastest "$peer" "$(ms_since "$start")")

    new_index
    set -- $(edit "$read_keys" -A)
    off=$(fastest "$off" "$1")
    check_held "$n" "automatic sort off"

    new_index
    set -- $(edit "${read_keys}wait 100\nW\n" "-M$pool_kb")
    on=$(fastest "$on" "$1"); peak=$(fastest "$peak" "$2")
    check_held "$n" "automatic sort on"

    new_index
    set -- $(edit "${read_keys}wait 100\nC\nwait 100\nEnter\nwait 100\nF\n" -A)
    printf 'wait 100\nEnter\n' > "$work/print-keys"
    rm -f "$work/print-keys.pos"
    set -- "$1" $(cd "$work" && VELDOR_CONSOLE="script:$work/print-keys" TZ=UTC0 "$run" \
                    "$bin/vd9print.vdc" "-N$work/book" "-D$work" -R)
    [ -s "$work/book.000.RTF" ] || { echo "no quick RTF file for $n entries" >&2; exit 1; }
    chain=$(fastest "$chain" $(( $1 + $2 )))

    set -- $(cd "$work" && "$run" "$(command -v makeindex)" -q entries.idx)
    [ -s "$work/entries.ind" ] || { echo "makeindex wrote no index for $n entries" >&2; exit 1; }
    mkidx=$(fastest "$mkidx" "$1")
  done
  awk -v n="$n" -v off="$off" -v on="$on" -v pk="$peak" -v pool="$pool_kb" -v p="$peer" \
      -v ch="$chain" -v mk="$mkidx" 'BEGIN {
    if (p < 1) p = 1; if (mk < 1) mk = 1
    printf "%9d %8d %8d %7.1f %7.1f %9d %9d %9d %7.2f %7.2f %11.2f\n", n, off, on, pk / 1024,
           pool / 1000, p, ch, mk, off / p, on / p, ch / mk }'
done
