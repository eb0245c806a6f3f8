#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the show and the tests need,
# when any is missing; with "windows", also those of the Windows build and
# its tests under Wine (pulseaudio: a private null sink that plays in real
# time, for the music clock's pace); with "web", those of the browser build
# (Emscripten, node, autotools-dev's config.sub for libopenmpt) and its
# tests in every engine: Chromium, Firefox ESR and WebKitGTK's WebDriver
# with its MiniBrowser, and PulseAudio with its recorder for the null sink
# the show's sound is heard through; with "release", both of those and what
# make release adds (zip, and diffoscope to explain a build that is not
# reproducible). GNU parallel is for the test that shares the pieces of an
# export out with it. Needs root or sudo.
set -euo pipefail
packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  libgl-dev libegl-dev libopengl-dev libegl-mesa0 libgl1-mesa-dri
  libsdl2-dev libgtk-3-dev libopenmpt-dev libmpg123-dev libunarr-dev libebur128-dev
  zlib1g-dev libpng-dev libfreetype-dev fontconfig fonts-dejavu-core fonts-urw-base35
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev
  libgtest-dev libgmock-dev xvfb xauth xdotool parallel
  dpkg-dev debhelper lintian fakeroot appstream desktop-file-utils librsvg2-bin
)
part=${1:-}
if [ "$part" = windows ] || [ "$part" = release ]; then
  packages+=(
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev
    wine wine64 pulseaudio zip unzip
  )
fi
if [ "$part" = web ] || [ "$part" = release ]; then
  packages+=(emscripten nodejs autotools-dev chromium firefox-esr webkit2gtk-driver pulseaudio pulseaudio-utils zip unzip)
  # npm ci installs the tests' puppeteer-core: Debian's npm, where the
  # node at hand has none of its own.
  command -v npm >/dev/null || packages+=(npm)
fi
if [ "$part" = release ]; then
  packages+=(diffoscope-minimal)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo_cmd apt-get update -qq
$sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
