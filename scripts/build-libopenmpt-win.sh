#!/usr/bin/env bash
# Builds libopenmpt for Windows (x86_64-w64-mingw32): static, every optional
# dependency and program off, from Debian's own source package of the
# version the Linux build uses. The result is kept in a cache outside the
# clone, keyed by that version, and rebuilt only when absent (it takes about
# ten minutes on two cores).
# Prints the folder holding include/ and lib/ as its last line.
set -euo pipefail
cache=${VROK_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vrok-win}
version=$(dpkg-query -W -f='${source:Version}' libopenmpt-dev)
prefix="$cache/libopenmpt-$version"
if [ -f "$prefix/lib/libopenmpt.a" ]; then
  echo "$prefix"
  exit 0
fi

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
# apt-get source needs deb-src entries: the machine's own deb entries, as
# source entries.
if ! grep -rqs '^\(deb-src\|Types:.*deb-src\)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "adding deb-src entries beside the machine's deb entries" >&2
  src=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed -n 's/^Types: *deb *$/Types: deb-src/;p' "$f" && echo
  done >"$src.sources"
  [ -f /etc/apt/sources.list ] && sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$src.list"
  $sudo_cmd install -m 644 "$src.sources" /etc/apt/sources.list.d/vrok-deb-src.sources
  [ -s "$src.list" ] && $sudo_cmd install -m 644 "$src.list" /etc/apt/sources.list.d/vrok-deb-src.list
  rm -f "$src" "$src.sources" "$src.list"
  $sudo_cmd apt-get update -qq
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$cache"
cd "$work"
echo "fetching libopenmpt $version source" >&2
apt-get source -qq -o APT::Sandbox::User=root "libopenmpt=$version" >/dev/null
cd libopenmpt-*/
log="$cache/libopenmpt-$version.log"
echo "building libopenmpt $version for Windows into $prefix (about ten minutes; log: $log)" >&2
rm -rf "$prefix.part"
if ! {
  ./configure --host=x86_64-w64-mingw32 --prefix="$prefix.part" \
    --enable-static --disable-shared \
    --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
    --without-portaudio --without-portaudiocpp --without-pulseaudio \
    --without-sdl2 --without-sndfile --without-flac \
    --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
    CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix \
    CFLAGS=-O2 CXXFLAGS=-O2 &&
    make -j "$(nproc)" && make install
} >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "build-libopenmpt-win: building libopenmpt $version for Windows failed (log: $log)" >&2
  exit 1
fi
mv "$prefix.part" "$prefix"
echo "$prefix"
