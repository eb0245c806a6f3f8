#!/bin/sh
# Frame time of each scene through desktop OpenGL and through the
# fixed-function layer over OpenGL ES 2.0, both on Mesa, in one run:
#   gl-bench.sh VROK_RENDER_GL VROK_RENDER_ES SHOW_DIR SIZE...
set -eu
gl=$1 es=$2 dir=$3
shift 3
desktop=$(mktemp) layer=$(mktemp)
trap 'rm -f "$desktop" "$layer"' EXIT
printf '%-10s %-9s %12s %12s %7s\n' scene size desktop-ms layer-ms ratio
for size in "$@"; do
  "$gl" --dir "$dir" --bench "$size" > "$desktop"
  "$es" --dir "$dir" --bench "$size" > "$layer"
  paste "$desktop" "$layer" | awk -v size="$size" \
    '{ printf "%-10s %-9s %12.2f %12.2f %7.2f\n", $1, size, $2, $4, $4 / $2 }'
done
