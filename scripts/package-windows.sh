#!/usr/bin/env bash
# The Windows download: $2 (vrok-VERSION-windows-x64.zip) with vrok.exe and
# its two data files from the Windows build's run folder $1/run, a short
# README.txt and the LICENSE, both with Windows line ends, in one folder
# vrok-VERSION-windows-x64. The same bytes for the same commit
# (scripts/make-zip.sh).
set -euo pipefail
win=${1:-build-win}
version=$(dpkg-parsechangelog -l "$(dirname "$0")/../debian/changelog" -S Version)
out=${2:-$win/vrok-$version-windows-x64.zip}
texts=$(mktemp -d "${TMPDIR:-/tmp}/vrok-windows-texts.XXXXXX")
trap 'rm -rf "$texts"' EXIT
packaging=$(dirname "$0")/../packaging
sed "s/@VERSION@/$version/; s/\$/\r/" "$packaging/windows/README.txt" >"$texts/README.txt"
sed 's/$/\r/' "$packaging/../LICENSE" >"$texts/LICENSE"
"$(dirname "$0")/make-zip.sh" "$out" "vrok-$version-windows-x64" \
  "$win/run/vrok.exe" "$win/run/zavora.xm" "$win/run/ridazu.rar" "$texts/README.txt" "$texts/LICENSE"
echo "Windows download: $out"
