#!/usr/bin/env bash
# Starts the show in its run directory.
set -euo pipefail
build=${1:-build}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "make run: no display (DISPLAY is not set); the show needs a screen" >&2
  exit 1
fi
cd "$build/run"
exec ../vrok
