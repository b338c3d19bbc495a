#!/bin/sh
# A folder of many files listed as the file selector lists it, against `ls -l` on the same
# folder:   bench/file_list.sh [files]
# Prints the time of `ls -l`, of the scan and sort with the first page drawn, and of one page
# drawn while scrolling.
set -eu
cd "$(dirname "$0")/.."
files=${1:-20000}
cmake --build build --target file_list_bench >/dev/null
. bench/lib.sh
i=0
mkdir "$work/folder"
cd "$work/folder"
while [ "$i" -lt "$files" ]; do
  : > "index$i.vd9"
  i=$((i + 1))
done
cd - >/dev/null
start=$(date +%s%N)
LC_ALL=C ls -l "$work/folder" > /dev/null
peer_ms=$(( ($(date +%s%N) - start) / 1000000 ))
set -- $(build/bench/file_list_bench "$work/folder" "*.vd9")
echo "files $1"
echo "LC_ALL=C ls -l: ${peer_ms} ms"
echo "scan, sort and first page: $2 ms"
echo "one page while scrolling ($3 pages): $4 ms"
awk -v a="$2" -v b="$peer_ms" 'BEGIN { if (b < 1) b = 1; printf "ratio: %.2f\n", a / b }'
