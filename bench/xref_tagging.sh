#!/bin/sh
# The merge with the cross-reference check and Full tagging against the same merge with the
# check alone (tagging None), on a harsh index whose targets are mostly missing:
#   bench/xref_tagging.sh [entries ...]      (default 60000 200000)
# SEED=n draws other entries, TARGETS=n gives a reference up to n targets (default 3; see
# harsh_lines.cpp). sort_index_bench stores the entries, sorts them and merges them twice with
# the programs' default pool, each merge followed by what the program does on its return (the
# tagging, after the check that ends the merge). Prints each merge's time with tagging None and
# Full, their ratios (Full / None; target: at most 2) and the tagging's part of each Full merge
# (tag_ms, tag2_ms), and the entries with a see or see-also reference. Each time is the fastest of REPEAT runs (default 1). BIN=folder runs the
# sort_index_bench of another build, to compare.
set -eu
repeat=${REPEAT:-1}
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- 60000 200000
cmake --build build --target sort_index_bench harsh_lines >/dev/null
bin=${BIN:-build/bench}
. bench/lib.sh
printf '%9s %9s %8s %8s %9s %8s %8s %11s %7s %7s\n' entries see_lines none_ms full_ms \
  full/none none2_ms full2_ms full2/none2 tag_ms tag2_ms
for n in "$@"; do
  build/bench/harsh_lines "$n" "${SEED:-1}" "${TARGETS:-3}" > "$work/in.VBK"
  xrefs=$(grep -c '\^see' "$work/in.VBK" || true)
  none=; full=; none2=; full2=; tag=; tag2=
  for i in $(seq "$repeat"); do
    set -- $("$bin/sort_index_bench" "$work/in.VBK" 0 300 check again)
    none=$(fastest "$none" "$8"); none2=$(fastest "$none2" "${11}")
    set -- $("$bin/sort_index_bench" "$work/in.VBK" 0 300 full again)
    full=$(fastest "$full" "$8"); full2=$(fastest "$full2" "${11}")
    tag=$(fastest "$tag" "${14}"); tag2=$(fastest "$tag2" "${15}")
  done
  awk -v n="$n" -v x="$xrefs" -v a="$none" -v b="$full" -v c="$none2" -v d="$full2" \
      -v t="$tag" -v u="$tag2" 'BEGIN {
    printf "%9d %9d %8d %8d %9.2f %8d %8d %11.2f %7d %7d\n", n, x, a, b, b / (a < 1 ? 1 : a),
           c, d, d / (c < 1 ? 1 : c), t, u }'
done
