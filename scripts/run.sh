#!/bin/sh
# Builds VELDOR and starts it. While no program of the system exists, starts the key view.
set -eu
cd "$(dirname "$0")/.."
scripts/build.sh
if [ -x build/bin/vd9start ]; then
  exec build/bin/vd9start "$@"
fi
echo "No program of VELDOR is built yet; starting the key view (build/tests/veldor_keyview)."
echo "F10, or Esc twice, ends it."
exec build/tests/veldor_keyview "$@"
