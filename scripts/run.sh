#!/bin/sh
# Builds VELDOR and starts it: the launcher vd9start, with any arguments given. Without VELDOR9
# set, the indexes and settings live in "${XDG_DATA_HOME:-$HOME/.local/share}/veldor" (made when
# missing), never in the build tree.
set -eu
cd "$(dirname "$0")/.."
scripts/build.sh
if [ -z "${VELDOR9:-}" ]; then
  VELDOR9="${XDG_DATA_HOME:-$HOME/.local/share}/veldor"
  mkdir -p "$VELDOR9"
  export VELDOR9
fi
exec build/bin/vd9start "$@"
