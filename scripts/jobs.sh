# Sourced by build.sh and test.sh: sets `jobs`, the parallel jobs of the build and the suite,
# from VELDOR_JOBS (a whole number from 1), or one per core.
jobs=${VELDOR_JOBS:-$(nproc)}
case "$jobs" in
  '' | *[!0-9]* | 0*)
    echo "VELDOR_JOBS=\"$jobs\" is not a whole number from 1" >&2
    exit 2 ;;
esac
