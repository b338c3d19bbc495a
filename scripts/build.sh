#!/bin/sh
# Installs what is missing and builds everything into build/, with VELDOR_JOBS parallel jobs
# (default: one per core).
set -eu
cd "$(dirname "$0")/.."
. scripts/jobs.sh
scripts/install_packages.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$jobs"
