# Sourced by the benchmark scripts from the repository's top folder, after their builds: a work
# folder removed when the script ends, the timing helpers they share, and a headless vd9main run.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Milliseconds since the `date +%s%N` reading "$1".
ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
# The smaller of two times; the second alone when the first is empty.
fastest() { if [ -z "$1" ] || [ "$2" -lt "$1" ]; then echo "$2"; else echo "$1"; fi; }
# vd9main ("$bin", under the measuring "$run") headless in the work folder on the key script
# "$1", with the arguments after it. A run that ends with its script says so on stderr; kept
# aside, it is shown when a run fails.
edit() {
  keys=$1; shift
  printf '%b' "$keys" > "$work/keys"
  rm -f "$work/keys.pos"
  (cd "$work" && VELDOR_CONSOLE="script:$work/keys" TZ=UTC0 "$run" "$bin/vd9main.vdc" \
     "-D$work" "-N$work/book" "$@" 2> "$work/stderr")
}
