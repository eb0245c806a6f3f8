#!/usr/bin/env bash
# Runs every test: first the short fuzz runs from a clang build beside the
# main one, then the build's own tests, under a private Xvfb display when
# there is no display.
set -euo pipefail
build=${1:-build}
fuzz="$build-fuzz"

CC=clang CXX=clang++ cmake -S . -B "$fuzz" -DVROK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$fuzz" -j "$(nproc)" --target fuzz_mesh_text fuzz_archive
(cd "$fuzz" && ctest --output-on-failure -R '^fuzz_')

cd "$build"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure -j 2
fi
exec ctest --output-on-failure -j 2
