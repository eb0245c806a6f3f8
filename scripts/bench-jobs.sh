#!/usr/bin/env bash
# Export speed against the number of workers (vrok-render --jobs N), for
# N = 1, 2, 4, ... up to the processors this script may use: the whole show
# at 640x480/30 draft, and 10 s of it at 1920x1080/60 good (60 to 70 s, the
# tunnel into the candy). Each row: the wall time as a multiple of real time
# and of one worker's speed, the processor time of every process (which a
# busy machine stretches far less than the wall time), the peak memory of
# all the export's processes together (vrok-bench measure) and the load
# average when the run began. Beside each export, --null over the same
# frames: the drawing alone, without the encoder. "own cpu s" is the
# exporting process's own share of the processor time (the encoder and the
# sound; the workers draw); the rest is the workers'.
# BENCH_JOBS overrides the numbers of workers, BENCH_REPEAT (default 1) runs
# each command that often and keeps the fastest, BENCH_CONFIGS picks
# configurations ("small", "large"). BENCH_PIN=1 runs N workers on N
# processors (taskset: processors 0 to N-1, at most all of them), so that
# one worker is one processor and the rows show what each further
# processor buys.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
repeat=${BENCH_REPEAT:-1}
cores=$(nproc)
if [ -n "${BENCH_JOBS:-}" ]; then
  read -r -a counts <<< "$BENCH_JOBS"
else
  counts=()
  for ((n = 1; n < cores; n *= 2)); do counts+=("$n"); done
  counts+=("$cores")
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$build/run"

# "wall cpu peak own-cpu" of the fastest of $repeat runs of vrok-render with
# these arguments, on processors 0 to $pin-1 when $pin is set.
measure() {
  local best="" pinned=()
  [ -z "$pin" ] || pinned=(taskset -c "0-$((pin - 1))")
  for _ in $(seq "$repeat"); do
    read -r wall cpu peak _ status own < <("${pinned[@]}" "$build/vrok-bench" measure -- "$build/vrok-render" "$@" 2>/dev/null)
    [ "$status" = 0 ] || { echo "vrok-render $* failed" >&2; exit 1; }
    if [ -z "$best" ] || awk -v a="$wall" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
      best="$wall $cpu $peak $own"
    fi
  done
  echo "$best"
}

load() { cut -d' ' -f1 /proc/loadavg; }

row() {  # name seconds-of-show workers wall cpu peak one-worker-wall load own-cpu
  awk -v n="$1" -v show="$2" -v j="$3" -v w="$4" -v c="$5" -v p="$6" -v one="$7" -v l="$8" -v o="$9" 'BEGIN {
    printf "%-36s %4d %8.2f %7.2f %7.2f %8.1f %8.1f %9.1f %6.2f\n", n, j, w, show / w, one / w, c, o, p, l }'
}

printf '%-36s %4s %8s %7s %7s %8s %8s %9s %6s\n' export jobs "wall s" "x rt" "x one" "cpu s" "own cpu" "peak MiB" load
for config in ${BENCH_CONFIGS:-small large}; do
  if [ "$config" = small ]; then
    name="640x480/30 draft, whole show"; show=122
    args=(--size 640x480 --fps 30)
    video=(--quality draft)
  else
    name="1920x1080/60 good, 60-70 s"; show=10
    args=(--size 1920x1080 --fps 60 --from 60000 --to 70000)
    video=(--quality good)
  fi
  for kind in video null; do
    one=""
    for jobs in "${counts[@]}"; do
      l=$(load)
      pin=""
      [ "${BENCH_PIN:-0}" = 0 ] || pin=$((jobs < cores ? jobs : cores))
      if [ "$kind" = video ]; then
        read -r wall cpu peak own < <(measure --video "$out/show.mp4" "${video[@]}" "${args[@]}" --jobs "$jobs")
      else
        read -r wall cpu peak own < <(measure --null "${args[@]}" --jobs "$jobs")
      fi
      [ -n "$one" ] || one=$wall
      row "$name, $kind" "$show" "$jobs" "$wall" "$cpu" "$peak" "$one" "$l" "$own"
    done
  done
done
