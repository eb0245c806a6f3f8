#!/usr/bin/env bash
# Export speed of the whole show: for each frame rate, the time of an MP4
# export and of --null over the same frames (rendered and read back, nothing
# encoded), each as a multiple of real time, and the export's peak memory.
# Runs each command BENCH_REPEAT times (default 3), alternating, and keeps
# the fastest, since other work on the machine only ever slows a run down.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
repeat=${BENCH_REPEAT:-3}
size=${BENCH_SIZE:-640x480}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$build/run"

# Prints "seconds peak-KiB" of one run.
measure() {
  /usr/bin/time -f "%e %M" -o "$out/time" "$build/vrok-render" --size "$size" "$@" 2>/dev/null
  cat "$out/time"
}

best() { sort -n | head -1; }

printf '%-8s %4s %6s  %14s  %14s  %11s  %9s\n' size fps frames "null s (x rt)" "export s (x rt)" export/null "peak MiB"
for fps in ${BENCH_FPS:-30 60}; do
  : > "$out/null"; : > "$out/export"
  for _ in $(seq "$repeat"); do
    measure --null --fps "$fps" >> "$out/null"
    measure --video "$out/show.mp4" --fps "$fps" >> "$out/export"
  done
  read -r nullS _ < <(best < "$out/null")
  read -r exportS _ < <(best < "$out/export")
  peak=$(awk '{ if ($2 > m) m = $2 } END { print m }' "$out/export")
  frames=$((122 * fps))
  awk -v s="$size" -v f="$fps" -v n="$frames" -v a="$nullS" -v b="$exportS" -v p="$peak" 'BEGIN {
    printf "%-8s %4d %6d  %6.1f (%5.2f)  %6.1f (%5.2f)  %11.2f  %9.1f\n", s, f, n, a, 122 / a, b, 122 / b, b / a, p / 1024 }'
done
