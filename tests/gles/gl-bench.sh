#!/bin/sh
# Frame time of each scene through desktop OpenGL and through the
# fixed-function layer over OpenGL ES 2.0, both on Mesa, in one run:
#   gl-bench.sh VROK_RENDER_GL VROK_RENDER_ES SHOW_DIR SIZE...
set -eu
gl=$1 es=$2 dir=$3
shift 3
desktop=$(mktemp) layer=$(mktemp)
trap 'rm -f "$desktop" "$layer"' EXIT
# Wall-clock and CPU milliseconds a frame (CPU: the process's, renderer
# threads included), and the layer's ES work a frame: draws, program
# switches, uniform uploads, vertex uploads.
printf '%-10s %-9s %9s %9s %6s %9s %9s %6s %6s %9s %9s %8s\n' scene size desktop layer ratio \
  desk-cpu layer-cpu ratio draws programs uniforms vertices
for size in "$@"; do
  "$gl" --dir "$dir" --bench "$size" > "$desktop"
  "$es" --dir "$dir" --bench "$size" > "$layer"
  paste "$desktop" "$layer" | awk -v size="$size" \
    '{ printf "%-10s %-9s %9.2f %9.2f %6.2f %9.2f %9.2f %6.2f %6.1f %9.1f %9.1f %8.2f\n",
             $1, size, $2, $5, $5 / $2, $3, $6, $6 / $3, $7, $8, $9, $10 }'
done
