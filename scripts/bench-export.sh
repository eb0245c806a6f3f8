#!/usr/bin/env bash
# Export speed of the whole show: for each frame rate, the time of an MP4
# export and of --null over the same frames (rendered and read back, nothing
# encoded), each as a multiple of real time, the export's peak memory and
# its file size. BENCH_ARGS go to both commands (e.g. "--supersample 2"),
# BENCH_VIDEO_ARGS to the export alone (default "--quality draft", the
# fastest encoder).
# Runs each command BENCH_REPEAT times (default 3), alternating, and keeps
# the fastest, since other work on the machine only ever slows a run down.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
repeat=${BENCH_REPEAT:-3}
size=${BENCH_SIZE:-640x480}
read -r -a args <<< "${BENCH_ARGS:-}"
read -r -a videoArgs <<< "${BENCH_VIDEO_ARGS:---quality draft}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$build/run"

# Prints "seconds peak-KiB" of one run.
measure() {
  /usr/bin/time -f "%e %M" -o "$out/time" "$build/vrok-render" --size "$size" "${args[@]}" "$@" 2>/dev/null
  cat "$out/time"
}

best() { sort -n | head -1; }

printf '%-9s %4s %6s  %14s  %14s  %11s  %9s  %8s\n' size fps frames "null s (x rt)" "export s (x rt)" export/null \
  "peak MiB" "file MB"
for fps in ${BENCH_FPS:-30 60}; do
  : > "$out/null"; : > "$out/export"
  for _ in $(seq "$repeat"); do
    measure --null --fps "$fps" >> "$out/null"
    measure --video "$out/show.mp4" --fps "$fps" "${videoArgs[@]}" >> "$out/export"
  done
  read -r nullS _ < <(best < "$out/null")
  read -r exportS _ < <(best < "$out/export")
  peak=$(awk '{ if ($2 > m) m = $2 } END { print m }' "$out/export")
  frames=$((122 * fps))
  bytes=$(stat -c %s "$out/show.mp4")
  awk -v s="$size" -v f="$fps" -v n="$frames" -v a="$nullS" -v b="$exportS" -v p="$peak" -v z="$bytes" 'BEGIN {
    printf "%-9s %4d %6d  %6.1f (%5.2f)  %6.1f (%5.2f)  %11.2f  %9.1f  %8.1f\n", s, f, n, a, 122 / a, b, 122 / b, b / a, p / 1024, z / 1e6 }'
done
