#!/bin/sh
# Installs what is missing and builds everything into build/.
set -eu
cd "$(dirname "$0")/.."
scripts/install_packages.sh
cmake -S . -B build -G Ninja
cmake --build build
