#!/bin/sh
# Installs the Debian packages that building and testing VELDOR need, when any is missing.
# Runs apt-get as root, through sudo otherwise. With the argument "fuzz", also what fuzzing
# needs (clang with libFuzzer and the sanitizers' runtime).
set -eu

packages="cmake ninja-build g++ libgtest-dev libgmock-dev pkg-config libicu-dev tmux
  libcairo2-dev libfontconfig-dev libcups2-dev poppler-utils fonts-liberation2"
if [ "${1:-}" = fuzz ]; then
  packages="$packages clang libclang-rt-dev"
fi

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  run=""
elif command -v sudo >/dev/null 2>&1; then
  run="sudo"
else
  echo "Missing packages:$missing (run as root or install sudo)" >&2
  exit 1
fi
echo "Installing:$missing"
$run env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$run env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
