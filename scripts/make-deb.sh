#!/usr/bin/env bash
# make deb: builds the Debian package with dpkg-buildpackage (the tests run
# inside the package build), checks that it holds the programs and the
# show's data, runs lintian, and says where the package is. Installs
# nothing: `make deps` brings the packaging tools.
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
for file in ../vrok_"${version}"_"${arch}".{deb,buildinfo,changes} ../vrok-dbgsym_"${version}"_"${arch}".deb; do
  [ -e "$file" ] && mv -f "$file" "$out/"
done
deb="$out/vrok_${version}_${arch}.deb"

listing=$(dpkg-deb -c "$deb")
for path in ./usr/bin/vrok ./usr/bin/vrok-render ./usr/bin/vrok-assets ./usr/bin/vrok-rar \
            ./usr/share/vrok/ridazu.rar ./usr/share/vrok/zavora.xm ./usr/share/applications/vrok.desktop \
            ./usr/share/icons/hicolor/256x256/apps/vrok.png ./usr/share/man/man1/vrok.1.gz; do
  if ! grep -q " $path\$" <<<"$listing"; then
    echo "make deb: $deb lacks $path" >&2
    exit 1
  fi
done
lintian --fail-on error "$deb"
echo "make deb: the package is $(pwd)/$deb"
