#!/usr/bin/env bash
# make deb: builds the Debian packages of this tree with dpkg-buildpackage
# (the tests run inside the package build unless DEB_BUILD_OPTIONS holds
# nocheck) into $1 (build/deb): vrok, the show; vrok-data, its tune and
# archive, the same on every architecture; and vrok-tools, the renderer,
# exporter, viewer and archive tools. Checks that each holds its files and
# that the show's package needs no library of the video export; installs
# the three with dpkg into a temporary root (never into this machine),
# runs them from there, purges them and installs them again; and runs
# lintian, which must show nothing at all. Installs nothing on the
# machine: `make deps` brings the packaging tools.
set -euo pipefail
out=$(realpath -m "${1:-build/deb}")
cd "$(dirname "$0")/.."
for tool in dpkg-buildpackage dh lintian fakeroot dpkg-parsechangelog; do
  if ! command -v "$tool" >/dev/null; then
    echo "make deb: $tool is missing (make deps installs it)" >&2
    exit 1
  fi
done
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
mkdir -p "$out"

dpkg-buildpackage -b -us -uc --post-clean
# dpkg-buildpackage leaves its results beside the source tree.
for name in vrok vrok-tools vrok-data; do
  for package_arch in "$arch" all; do
    for file in ../"${name}"_"${version}"_"${package_arch}".deb ../"${name}"-dbgsym_"${version}"_"${package_arch}".deb; do
      [ -e "$file" ] && mv -f "$file" "$out/"
    done
  done
done
for file in ../vrok_"${version}"_"${arch}".{buildinfo,changes}; do
  [ -e "$file" ] && mv -f "$file" "$out/"
done

# Each package and the files it must hold.
declare -A debs=(
  [vrok]="$out/vrok_${version}_${arch}.deb"
  [vrok-data]="$out/vrok-data_${version}_all.deb"
  [vrok-tools]="$out/vrok-tools_${version}_${arch}.deb"
)
icons=./usr/share/icons/hicolor
declare -A holds=(
  [vrok]="./usr/bin/vrok ./usr/share/applications/vrok.desktop
          ./usr/share/metainfo/org.vrok_demosystem.vrok.metainfo.xml
          $icons/48x48/apps/vrok.png $icons/64x64/apps/vrok.png $icons/128x128/apps/vrok.png
          $icons/256x256/apps/vrok.png $icons/scalable/apps/vrok.svg ./usr/share/man/man1/vrok.1.gz"
  [vrok-data]="./usr/share/vrok/ridazu.rar ./usr/share/vrok/zavora.xm"
  [vrok-tools]="./usr/bin/vrok-render ./usr/bin/vrok-view ./usr/bin/vrok-assets ./usr/bin/vrok-rar
                ./usr/share/man/man1/vrok-render.1.gz ./usr/share/man/man1/vrok-view.1.gz
                ./usr/share/man/man1/vrok-assets.1.gz ./usr/share/man/man1/vrok-rar.1.gz"
)
for name in vrok vrok-data vrok-tools; do
  listing=$(dpkg-deb -c "${debs[$name]}")
  for path in ${holds[$name]}; do
    if ! grep -q " $path\$" <<<"$listing"; then
      echo "make deb: ${debs[$name]} lacks $path" >&2
      exit 1
    fi
  done
done
if dpkg-deb -c "${debs[vrok]}" | grep -q ' \./usr/share/vrok/'; then
  echo "make deb: the show's data belongs in vrok-data, not in ${debs[vrok]}" >&2
  exit 1
fi
depends=$(dpkg-deb -f "${debs[vrok]}" Depends)
if grep -Eq '(^|[ ,])lib(avcodec|avformat|avutil|avfilter|swscale|swresample|postproc|x264|x265)' <<<"$depends"; then
  echo "make deb: the show's package depends on the video export's libraries: $depends" >&2
  exit 1
fi

scripts/check-deb-install.sh "${debs[vrok]}" "${debs[vrok-data]}" "${debs[vrok-tools]}"

# Nothing at all from lintian: errors, warnings, notes, pedantic and
# experimental tags (-I -E --pedantic), and no overrides to hide any. (Run
# as root, lintian also says that it would rather not be.)
report=$(lintian -I -E --pedantic --show-overrides "${debs[vrok]}" "${debs[vrok-data]}" "${debs[vrok-tools]}" 2>&1 |
  grep -vx 'running with root privileges is not recommended!') || true
if [ -n "$report" ]; then
  echo "$report" >&2
  echo "make deb: lintian -I -E --pedantic has the findings above" >&2
  exit 1
fi
echo "make deb: the packages are ${debs[vrok]}, ${debs[vrok-data]} and ${debs[vrok-tools]}"
