#!/usr/bin/env bash
# Starts the show in its run directory. Without a display there is nothing
# to show it on: the whole show is exported to build/run/show.mp4 instead,
# with its sound, frame-exact and faster than it plays.
set -euo pipefail
build=${1:-build}
cd "$build/run"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "make run: no display; exporting the whole show to $(pwd)/show.mp4" >&2
  ../vrok-render --video show.mp4
  echo "make run: the show is in $(pwd)/show.mp4"
  exit 0
fi
exec ../vrok
