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
# vd9start copies the prepared files of the quick RTF and text files into a default folder
# without them.
exec build/bin/vd9start "$@"
