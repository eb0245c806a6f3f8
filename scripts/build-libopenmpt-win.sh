#!/usr/bin/env bash
# Builds libopenmpt for Windows (x86_64-w64-mingw32): static, every optional
# dependency and program off, from Debian's own source package of the
# version the Linux build uses. The result is kept in a cache outside the
# clone, keyed by that version, and rebuilt only when absent (it takes about
# ten minutes on two cores).
# Prints the folder holding include/ and lib/ as its last line.
set -euo pipefail
. "$(dirname "$0")/lib-debian-source.sh"
cache=${VROK_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vrok-win}
version=$(debian_source_version libopenmpt-dev)
prefix="$cache/libopenmpt-$version"
if [ -f "$prefix/lib/libopenmpt.a" ]; then
  echo "$prefix"
  exit 0
fi

build() {
  ./configure --host=x86_64-w64-mingw32 --prefix="$1" \
    --enable-static --disable-shared \
    --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
    --without-portaudio --without-portaudiocpp --without-pulseaudio \
    --without-sdl2 --without-sndfile --without-flac \
    --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
    CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix \
    CFLAGS=-O2 CXXFLAGS=-O2 &&
    make -j "$(nproc)" && make install
}

build_debian_source build-libopenmpt-win libopenmpt "$version" "$prefix" "for Windows" "about ten minutes" build
echo "$prefix"
