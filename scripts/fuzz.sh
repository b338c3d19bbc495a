#!/bin/sh
# Builds the fuzz targets under clang (libFuzzer, ASan, UBSan) into build-fuzz/ and runs each
# for SECONDS (default 60): scripts/fuzz.sh [SECONDS] [TARGET...]
# New inputs go to build-fuzz/corpus/<target>/, findings to build-fuzz/findings/; copy a
# finding into fuzz/corpus/<target>/ once it is mended. VELDOR_JOBS limits the build's jobs.
set -eu
cd "$(dirname "$0")/.."
. scripts/jobs.sh
seconds=${1:-60}
[ $# -gt 0 ] && shift
scripts/install_packages.sh fuzz
# With debug information, so that the stack of a finding names its lines.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVELDOR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$jobs"
mkdir -p build-fuzz/findings
if [ $# -eq 0 ]; then
  set -- $(cd fuzz && ls *.cpp | sed -n 's/\.cpp$//p' | grep -v '^corpus_driver$')
fi
failed=""
for name in "$@"; do
  mkdir -p "build-fuzz/corpus/$name"
  echo "== $name: $seconds s"
  if ! "build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="build-fuzz/findings/$name-" \
       "build-fuzz/corpus/$name" "fuzz/corpus/$name"; then
    failed="$failed $name"
  fi
done
if [ -n "$failed" ]; then
  echo "Findings in:$failed (see build-fuzz/findings/)" >&2
  exit 1
fi
echo "No findings."
