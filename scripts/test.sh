#!/bin/sh
# Builds and runs the whole test suite: scripts/test.sh [--sanitize]
# With --sanitize the suite is built with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and run there. AddressSanitizer's reports (leaks included, but for the
# suppressions of scripts/lsan.supp), from a test or from a program a test starts, go to
# build-sanitize/sanitizer-reports/. Undefined behaviour ends the process where it happens; g++
# runs that sanitizer beside the other, which keeps its reports on standard error, so ctest's
# log of every test's output is searched for them too. Any report fails the run.
# VELDOR_JOBS limits the parallel jobs of the build and of the suite (default: one per core).
set -eu
cd "$(dirname "$0")/.."
. scripts/jobs.sh
case "${1:-}" in
  '')
    scripts/install_packages.sh test
    scripts/build.sh
    exec ctest --test-dir build --output-on-failure -j "$jobs" ;;
  --sanitize) ;;
  *)
    echo "usage: scripts/test.sh [--sanitize]" >&2
    exit 2 ;;
esac

scripts/install_packages.sh test
cmake -S . -B build-sanitize -G Ninja -DVELDOR_SANITIZE=ON
cmake --build build-sanitize -j "$jobs"
reports="$PWD/build-sanitize/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
# The reports go to files (named after the process) rather than to standard error, so that
# tests which read a program's standard error are not disturbed and no report goes unseen.
export ASAN_OPTIONS="log_path=$reports/asan:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1"
status=0
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" || status=$?
log=build-sanitize/Testing/Temporary/LastTest.log
if grep -q "runtime error:" "$log"; then
  grep -B 2 -A 12 "runtime error:" "$log" >"$reports/ubsan-in-test-output"
fi
# LeakSanitizer writes "Unable to get registers from thread N" when a thread of the process
# ends (or the process is killed, as the kill tests do) while it stops the threads for its
# check: a note about the check itself, not a finding. A file holding nothing else is set aside.
for report in "$reports"/*; do
  [ -s "$report" ] || continue
  if ! grep -qv '^==[0-9]*==Unable to get registers from thread [0-9]*\.$' "$report"; then
    echo "Set aside (the leak check could not stop a thread): $(cat "$report")" >&2
    rm "$report"
  fi
done
if [ -n "$(ls -A "$reports")" ]; then
  for report in "$reports"/*; do
    echo "== $report" >&2
    cat "$report" >&2
  done
  echo "Sanitizer reports: $(ls "$reports" | wc -l) (in $reports)" >&2
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
