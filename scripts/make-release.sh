#!/usr/bin/env bash
# make release: every download of the show, made from the last commit, in
# dist/ (or $VROK_DIST):
#   vrok_VERSION_ARCH.deb, vrok-data_VERSION_all.deb, vrok-tools_VERSION_ARCH.deb
#                              the Debian packages (make deb's checks, lintian)
#   vrok_VERSION.dsc, vrok_VERSION.tar.xz
#                              the Debian source package they are built from
#                              (lintian -I -E --pedantic silent on it too)
#   vrok-VERSION-windows-x64.zip   the show for Windows (make windows)
#   vrok-VERSION-web.zip       the static web page (make web)
#   vrok-VERSION.html          the whole show in one file that plays from disk
#   SHA256SUMS                 the checksums of all of them
# The same commit gives the same bytes, wherever, whenever and by whomever
# it is built (scripts/check-reproducible.sh proves it): SOURCE_DATE_EPOCH
# is the last commit's time, the source is the commit itself (git archive:
# nothing uncommitted, nothing ignored), and the packages are built from
# the source package as dpkg-source -x unpacks it, in build-release/ (or
# $VROK_RELEASE_WORK). The Windows and web builds take the show's data from
# the vrok-data package. Expects the packages of install-deps.sh release.
set -euo pipefail
cd "$(dirname "$0")/.."
dist=$(realpath -m "${VROK_DIST:-dist}")
work=$(realpath -m "${VROK_RELEASE_WORK:-build-release}")
for tool in git dpkg-source dpkg-buildpackage dpkg-deb lintian zip node emcc x86_64-w64-mingw32-g++-posix; do
  if ! command -v "$tool" >/dev/null; then
    echo "make release: $tool is missing (scripts/install-deps.sh release installs it)" >&2
    exit 1
  fi
done
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "make release: note: uncommitted changes are not in the release, which is made of $(git rev-parse --short HEAD)" >&2
fi
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
# New files get the same modes whoever builds.
umask 022
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
tree=vrok-$version

rm -rf "$work"
mkdir -p "$work/source"
git archive --format=tar --prefix="$tree/" HEAD | tar -x -C "$work/source"
(cd "$work/source" && dpkg-source -b "$tree")
# lintian has nothing to say of the source package either (its overrides
# are for the tests' binary RAR archives, which it reads as text).
report=$(lintian -I -E --pedantic "$work/source/vrok_$version.dsc" 2>&1 |
  grep -vx 'running with root privileges is not recommended!') || true
if [ -n "$report" ]; then
  echo "$report" >&2
  echo "make release: lintian -I -E --pedantic has the findings above on the source package" >&2
  exit 1
fi
dpkg-source -x "$work/source/vrok_$version.dsc" "$work/$tree"

# The packages, with make deb's checks; the tests ran in make test.
(cd "$work/$tree" && DEB_BUILD_OPTIONS="nocheck noautodbgsym" scripts/make-deb.sh "$work/deb")
dpkg-deb -x "$work/deb/vrok-data_${version}_all.deb" "$work/data"
mkdir -p "$work/content"
ln -s "$work/data/usr/share/vrok" "$work/content/run"
(cd "$work/$tree" && scripts/build-windows.sh "$work/content" build-win)
(cd "$work/$tree" && scripts/build-web.sh "$work/content" build-web && scripts/package-web.sh build-web build-web-dist)

rm -rf "$dist.part"
mkdir -p "$dist.part"
cp "$work/deb/vrok_${version}_${arch}.deb" "$work/deb/vrok-data_${version}_all.deb" \
  "$work/deb/vrok-tools_${version}_${arch}.deb" "$work/source/vrok_$version.dsc" \
  "$work/source/vrok_$version.tar.xz" "$work/$tree/build-win/vrok-$version-windows-x64.zip" \
  "$work/$tree/build-web-dist/vrok-$version-web.zip" "$work/$tree/build-web-dist/vrok-$version.html" "$dist.part/"
(cd "$dist.part" && LC_ALL=C sha256sum -- $(LC_ALL=C ls) >SHA256SUMS)
rm -rf "$dist"
mv "$dist.part" "$dist"
echo "make release: $(git rev-parse --short HEAD) in $dist:"
(cd "$dist" && LC_ALL=C ls -l --time-style=+ | tail -n +2 | awk '{ printf "  %-36s %10d bytes\n", $NF, $5 }')
