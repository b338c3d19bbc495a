#!/bin/sh
# Builds VELDOR and starts it.
set -eu
cd "$(dirname "$0")/.."
scripts/build.sh
if [ -x build/bin/vd9start ]; then
  exec build/bin/vd9start "$@"
fi
echo "VELDOR is built, but no program exists yet: only the libraries and their tests are built so far."
