#!/usr/bin/env bash
# make deb: builds the Debian packages with dpkg-buildpackage (the tests run
# inside the package build): vrok, the show with its data, and vrok-tools,
# the renderer, exporter, viewer and archive tools. Checks that each holds
# its files, that the show's package needs no library of the video export,
# runs lintian, and says where the packages are. Installs nothing: `make
# deps` brings the packaging tools.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in dpkg-buildpackage dh lintian fakeroot dpkg-parsechangelog; do
  if ! command -v "$tool" >/dev/null; then
    echo "make deb: $tool is missing (make deps installs it)" >&2
    exit 1
  fi
done
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
out=build/deb
mkdir -p "$out"

dpkg-buildpackage -b -us -uc --post-clean
# dpkg-buildpackage leaves its results beside the source tree.
for name in vrok vrok-tools; do
  for file in ../"${name}"_"${version}"_"${arch}".deb ../"${name}"-dbgsym_"${version}"_"${arch}".deb; do
    [ -e "$file" ] && mv -f "$file" "$out/"
  done
done
for file in ../vrok_"${version}"_"${arch}".{buildinfo,changes}; do
  [ -e "$file" ] && mv -f "$file" "$out/"
done

# Each package and the files it must hold.
declare -A holds=(
  [vrok]="./usr/bin/vrok ./usr/share/vrok/ridazu.rar ./usr/share/vrok/zavora.xm
          ./usr/share/applications/vrok.desktop ./usr/share/icons/hicolor/256x256/apps/vrok.png
          ./usr/share/man/man1/vrok.1.gz"
  [vrok-tools]="./usr/bin/vrok-render ./usr/bin/vrok-view ./usr/bin/vrok-assets ./usr/bin/vrok-rar
                ./usr/share/man/man1/vrok-render.1.gz ./usr/share/man/man1/vrok-view.1.gz
                ./usr/share/man/man1/vrok-assets.1.gz ./usr/share/man/man1/vrok-rar.1.gz"
)
debs=()
for name in vrok vrok-tools; do
  deb="$out/${name}_${version}_${arch}.deb"
  debs+=("$deb")
  listing=$(dpkg-deb -c "$deb")
  for path in ${holds[$name]}; do
    if ! grep -q " $path\$" <<<"$listing"; then
      echo "make deb: $deb lacks $path" >&2
      exit 1
    fi
  done
done
depends=$(dpkg-deb -f "$out/vrok_${version}_${arch}.deb" Depends)
if grep -Eq '(^|[ ,])lib(avcodec|avformat|avutil|avfilter|swscale|swresample|postproc|x264|x265)' <<<"$depends"; then
  echo "make deb: the show's package depends on the video export's libraries: $depends" >&2
  exit 1
fi
lintian --pedantic --fail-on error,warning,pedantic "${debs[@]}"
echo "make deb: the packages are $(pwd)/${debs[0]} and $(pwd)/${debs[1]}"
