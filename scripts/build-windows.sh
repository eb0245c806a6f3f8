#!/usr/bin/env bash
# Builds the show for Windows into $2 (build-win): libopenmpt for Windows
# (cached outside the clone), then vrok.exe and the frame probe of the
# tests, fills $2/run with vrok.exe and the content the Linux build in $1
# (build) made, and packs the download $2/vrok-VERSION-windows-x64.zip from
# it. Expects the packages of install-deps.sh windows.
set -euo pipefail
linux=${1:-build}
win=${2:-build-win}
for file in ridazu.rar zavora.xm; do
  if [ ! -f "$linux/run/$file" ]; then
    echo "build-windows: $linux/run/$file is missing; build the Linux tree first (make)" >&2
    exit 1
  fi
done
prefix=$(scripts/build-libopenmpt-win.sh | tail -n 1)
cmake -S . -B "$win" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DVROK_OPENMPT_PREFIX="$prefix"
cmake --build "$win" -j "$(nproc)"
mkdir -p "$win/run"
for file in "$win/vrok.exe" "$linux/run/ridazu.rar" "$linux/run/zavora.xm"; do
  cp "$file" "$win/run/.$(basename "$file").part"
  mv -f "$win/run/.$(basename "$file").part" "$win/run/$(basename "$file")"
done
scripts/package-windows.sh "$win"
echo "Windows build: $win/run/vrok.exe with its data (run it there, or under Wine: cd $win/run && wine vrok.exe)"
