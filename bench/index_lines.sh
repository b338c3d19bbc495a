#!/bin/sh
# Index-like lines for the sort benchmarks (headings, subheadings and page references, with
# repeats), the same every time:  bench/index_lines.sh [lines] > file
set -eu
awk -v n="${1:-100000}" 'BEGIN {
  srand(20261214)
  split("apple banana Cherry delta echo foxtrot golf hotel india juliet kilo lima mike " \
        "november oscar papa quebec romeo sierra tango uniform victor whiskey xray yankee " \
        "zulu O'\''Brien New York Newark", w, " ")
  for (i = 0; i < n; i++) {
    line = w[int(rand() * 30) + 1] " " w[int(rand() * 30) + 1]
    if (rand() < 0.6) line = line ", " w[int(rand() * 30) + 1] " " w[int(rand() * 30) + 1]
    print line " " int(rand() * 900 + 1) ", " int(rand() * 900 + 1)
  }
}'
