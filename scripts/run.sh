#!/bin/sh
# Builds VELDOR's programs (not its tests: scripts/test.sh builds those, in the same build/) and
# starts it: the launcher vd9start, with any arguments given. Without VELDOR9
# set, the indexes and settings live in "${XDG_DATA_HOME:-$HOME/.local/share}/veldor" (made when
# missing), never in the build tree.
set -eu
cd "$(dirname "$0")/.."
scripts/build.sh veldor_programs
if [ -z "${VELDOR9:-}" ]; then
  VELDOR9="${XDG_DATA_HOME:-$HOME/.local/share}/veldor"
  mkdir -p "$VELDOR9"
  export VELDOR9
fi
# The prepared files of the quick RTF and text files, for a default folder without them; a
# user's own copy (in any case of its name, as the programs find it) is never replaced.
if [ -d "$VELDOR9" ]; then
  for name in RTFDEFAULT.VWP TXTDEFAULT.VWP RTFDEFAULT.QSU TXTDEFAULT.QSU rtfv9init.txt; do
    if [ -z "$(find "$VELDOR9" -maxdepth 1 -iname "$name" -print -quit)" ]; then
      cp "build/bin/$name" "$VELDOR9/$name"
    fi
  done
fi
exec build/bin/vd9start "$@"
