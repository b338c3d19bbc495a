# Sourced by the benchmark scripts from the repository's top folder, after their builds: a work
# folder removed when the script ends, and the timing helpers they share.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Milliseconds since the `date +%s%N` reading "$1".
ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
# The smaller of two times; the second alone when the first is empty.
fastest() { if [ -z "$1" ] || [ "$2" -lt "$1" ]; then echo "$2"; else echo "$1"; fi; }
