#!/usr/bin/env bash
# Builds libopenmpt for the browser with Debian's Emscripten: static, no
# threads, every optional dependency and program off, from Debian's own
# source package of the version the Linux build uses. The result is kept in
# a cache outside the clone (VROK_WEB_CACHE, by default
# ~/.cache/vrok-web), keyed by that version, and rebuilt only when absent;
# building takes a while (about seven minutes on two cores).
# Prints the folder holding include/ and lib/ as its last line.
#
# The library is built with Emscripten's C++ exceptions (-fexceptions):
# libopenmpt refuses a damaged module by throwing and catching inside its C
# interface, and built without them the first such throw ends the program.
# Every program linked with it must be linked with -fexceptions too: it then
# gets the C++ library that throws (std::bad_alloc, std::length_error) where
# the default one aborts, so that a module too large for memory is refused
# as well. scripts/check-libopenmpt-web.sh checks all this under node.
set -euo pipefail
. "$(dirname "$0")/lib-debian-source.sh"
cache=${VROK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vrok-web}
version=$(debian_source_version libopenmpt-dev)
prefix="$cache/libopenmpt-$version"
if [ -f "$prefix/lib/libopenmpt.a" ]; then
  echo "$prefix"
  exit 0
fi
for tool in emconfigure emmake emcc; do
  if ! command -v "$tool" >/dev/null; then
    echo "build-libopenmpt-web: $tool not found (scripts/install-deps.sh web installs Emscripten)" >&2
    exit 1
  fi
done
if [ ! -f /usr/share/misc/config.sub ]; then
  echo "build-libopenmpt-web: /usr/share/misc/config.sub not found (scripts/install-deps.sh web installs autotools-dev)" >&2
  exit 1
fi

# NOTE: Debian's emcc runs its JavaScript optimiser through node at -O1 and
# above, and that needs the system's node modules.
export NODE_PATH=/usr/share/nodejs
flags="-O2 -fexceptions"

build() {
  # The source's own config.sub predates wasm32-unknown-emscripten.
  cp /usr/share/misc/config.sub build-aux/config.sub &&
    emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$1" \
      --enable-static --disable-shared \
      --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
      --without-portaudio --without-portaudiocpp --without-pulseaudio \
      --without-sdl2 --without-sndfile --without-flac \
      --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
      CFLAGS="$flags" CXXFLAGS="$flags" LDFLAGS="$flags" &&
    emmake make -j "$(nproc)" &&
    emmake make install
}

build_debian_source build-libopenmpt-web libopenmpt "$version" "$prefix" "for the browser" \
  "this takes a while: about seven minutes on two cores" build
echo "$prefix"
