#!/usr/bin/env bash
# Runs every test; under a private Xvfb display when there is no display.
set -euo pipefail
build=${1:-build}
cd "$build"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure -j 2
fi
exec ctest --output-on-failure -j 2
