#!/usr/bin/env bash
# Builds zlib for the browser with Debian's Emscripten, static, from
# Debian's own source package of the version the Linux build uses (the
# archive reader checks CRC-32s with it). Cached beside libopenmpt's web
# build and rebuilt only when absent; it takes well under a minute.
# Prints the folder holding include/ and lib/ as its last line.
set -euo pipefail
. "$(dirname "$0")/lib-debian-source.sh"
cache=${VROK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vrok-web}
version=$(debian_source_version zlib1g-dev)
prefix="$cache/zlib-${version#*:}"  # without the epoch
if [ -f "$prefix/lib/libz.a" ]; then
  echo "$prefix"
  exit 0
fi
export NODE_PATH=/usr/share/nodejs

# Only the static library and its two headers are wanted.
build() {
  CFLAGS=-O2 emconfigure ./configure --static --prefix="$1" &&
    emmake make -j "$(nproc)" libz.a &&
    mkdir -p "$1/lib" "$1/include" && cp libz.a "$1/lib/" && cp zlib.h zconf.h "$1/include/"
}

build_debian_source build-zlib-web zlib "$version" "$prefix" "for the browser" "under a minute" build
echo "$prefix"
