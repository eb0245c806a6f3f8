#!/usr/bin/env bash
# Runs every test: first the short fuzz runs from a clang build beside the
# main one, then the build's own tests, under a private Xvfb display when
# there is no display. A test that skips itself is listed at the end; with
# VROK_REQUIRE_ALL_TESTS=1 (as CI sets it) a skip fails the run.
set -euo pipefail
build=${1:-build}
fuzz="$build-fuzz"

CC=clang CXX=clang++ cmake -S . -B "$fuzz" -DVROK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$fuzz" -j "$(nproc)" --target fuzz_mesh_text fuzz_archive fuzz_png
(cd "$fuzz" && ctest --output-on-failure -R '^fuzz_')

cd "$build"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
runner=()
if [ -z "${DISPLAY:-}" ]; then
  runner=(xvfb-run -a -s "-screen 0 1024x768x24")
fi
set +e
"${runner[@]}" ctest --output-on-failure -j 2 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e

skipped=$(grep -E '\*\*\*Skipped|\(Skipped\)' "$log" | sed -E 's/.*Test +#[0-9]+: ([^ ]+).*/\1/; s/^[[:space:]]*[0-9]+ - ([^ ]+).*/\1/' | sort -u || true)
if [ -n "$skipped" ]; then
  echo "SKIPPED (not passed):"
  echo "$skipped" | sed 's/^/  /'
  if [ "${VROK_REQUIRE_ALL_TESTS:-0}" = 1 ]; then
    echo "run-tests: tests were skipped, and this run must run them all" >&2
    status=1
  fi
fi
exit "$status"
