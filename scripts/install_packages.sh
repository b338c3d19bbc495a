#!/bin/sh
# Installs the Debian packages that building and testing VELDOR need, when any is missing.
# Runs apt-get as root, through sudo otherwise. With the argument "fuzz", also what fuzzing
# needs (clang with libFuzzer and the sanitizers' runtime); with "test", also what only the
# test suite needs: the word processor that reads the RTF files back (without the packages it
# merely recommends, which would make it several times larger).
set -eu

packages="cmake ninja-build g++ mold libgtest-dev libgmock-dev pkg-config libicu-dev tmux
  libcairo2-dev libfontconfig-dev libcups2-dev poppler-utils fonts-liberation2"
lean_packages=""
case "${1:-}" in
  fuzz) packages="$packages clang libclang-rt-dev" ;;
  test) lean_packages="libreoffice-writer-nogui python3" ;;
esac

missing_of() {
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      printf ' %s' "$p"
    fi
  done
}
# shellcheck disable=SC2086
missing=$(missing_of $packages)
# shellcheck disable=SC2086
missing_lean=$(missing_of $lean_packages)
[ -z "$missing$missing_lean" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  run=""
elif command -v sudo >/dev/null 2>&1; then
  run="sudo"
else
  echo "Missing packages:$missing$missing_lean (run as root or install sudo)" >&2
  exit 1
fi
echo "Installing:$missing$missing_lean"
$run env DEBIAN_FRONTEND=noninteractive apt-get update -q
if [ -n "$missing" ]; then
  # shellcheck disable=SC2086
  $run env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
fi
if [ -n "$missing_lean" ]; then
  # shellcheck disable=SC2086
  $run env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    $missing_lean
fi
