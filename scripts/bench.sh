#!/usr/bin/env bash
# make bench: one table; each row a figure of the show beside its floor,
# measured in the same run, and their ratio (docs/PERFORMANCE.md); then the
# export's speed against its number of workers (bench-jobs.sh).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
cd "$build/run"
"$build/vrok-bench" header
for size in 640x480 1024x768; do
  "$build/vrok-bench" scenes "$size"
done
"$build/vrok-bench" startup
# SDL's disk driver announces itself on stderr.
"$build/vrok-bench-clock" "${BENCH_CLOCK_SECONDS:-20}" 2>/dev/null
"$build/vrok-bench" memory
echo
"$(dirname "$0")/bench-jobs.sh" "$build"
