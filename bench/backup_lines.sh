#!/bin/sh
# Entries of an index as a backup text file (CR LF, code page 850), the same every time for
# the same SEED (default 20261214):
#   [SEED=n] bench/backup_lines.sh [entries] > file
# Headings are reused with a heavy tail (a few very often, most once or twice); each entry has
# 0 to 2 subheadings and 1 to 3 page references (ranges, roman numerals, volumes) or a see or
# see-also reference, with accented letters and markup here and there.
set -eu
LC_ALL=C awk -v n="${1:-100000}" -v seed="${SEED:-20261214}" 'BEGIN {
  srand(seed)
  split("apple banana Cherry delta echo foxtrot golf hotel india juliet kilo lima mike " \
        "november oscar papa quebec romeo sierra tango uniform victor whiskey xray yankee " \
        "zulu Brien York Newark Smith Jones Taylor Brown Wilson Evans Thomas Roberts " \
        "caf\202 M\201ller \220cole na\213ve r\202sum\202 \204pfel Stra\341e", w, " ")
  nw = 44
  split("i ii iii iv v vi vii viii ix x xi xii", roman, " ")
  heads = int(n / 3) + 10
  for (i = 0; i < n; i++) {
    # A heavy tail: low heading numbers come up far more often.
    h = int(heads * rand() ^ 3)
    srand(h * 7919 + 17)
    head = w[int(rand() * nw) + 1] " " w[int(rand() * nw) + 1]
    if (rand() < 0.3) head = head " " w[int(rand() * nw) + 1]
    if (rand() < 0.05) head = "^" head "^"
    if (rand() < 0.05) head = head " {" w[int(rand() * nw) + 1] "}"
    srand(seed + i)
    line = head
    subs = int(rand() * 3)
    for (s = 0; s < subs; s++) {
      sh = w[int(rand() * nw) + 1]
      if (rand() < 0.5) sh = sh " " w[int(rand() * nw) + 1]
      if (rand() < 0.05) sh = "\\" sh "\\"
      line = line ", " sh
    }
    r = rand()
    if (r < 0.04) {
      line = line " ^see^ " w[int(rand() * nw) + 1] " " w[int(rand() * nw) + 1]
    } else if (r < 0.08) {
      line = line " ^see also^ " w[int(rand() * nw) + 1]
    } else {
      refs = int(rand() * 3) + 1
      for (k = 0; k < refs; k++) {
        q = rand()
        if (q < 0.1) ref = roman[int(rand() * 12) + 1]
        else ref = int(rand() * 900 + 1)
        if (q >= 0.1 && rand() < 0.15) ref = ref "-" (ref + int(rand() * 12) + 1)
        if (rand() < 0.1) ref = int(rand() * 4 + 1) "." ref
        if (rand() < 0.03) ref = "\\" ref "\\"
        line = line (k == 0 ? " " : ", ") ref
      }
    }
    printf "%s\r\n", line
  }
}'
