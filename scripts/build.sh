#!/bin/sh
# Installs what is missing and builds into build/, with VELDOR_JOBS parallel jobs (default: one
# per core): the targets named (scripts/build.sh veldor_programs), or everything.
set -eu
cd "$(dirname "$0")/.."
. scripts/jobs.sh
scripts/install_packages.sh
cmake -S . -B build -G Ninja
if [ "$#" -gt 0 ]; then
  cmake --build build -j "$jobs" --target "$@"
else
  cmake --build build -j "$jobs"
fi
