#!/usr/bin/env bash
# The web downloads from the web build $1 (build-web), into $2
# (build-web-dist): vrok-VERSION-web.zip, the static folder as one folder
# vrok-VERSION-web, and vrok-VERSION.html, the whole show in one file that
# plays from disk (packaging/web/single-page.mjs). The same bytes for the
# same commit (scripts/make-zip.sh).
set -euo pipefail
web=${1:-build-web}
out=${2:-build-web-dist}
version=$(dpkg-parsechangelog -l "$(dirname "$0")/../debian/changelog" -S Version)
mkdir -p "$out"
files=()
while IFS= read -r name; do files+=("$web/$name"); done < <(cd "$web" && LC_ALL=C ls -A | LC_ALL=C sort)
"$(dirname "$0")/make-zip.sh" "$out/vrok-$version-web.zip" "vrok-$version-web" "${files[@]}"
node "$(dirname "$0")/../packaging/web/single-page.mjs" "$web" "$out/vrok-$version.html"
echo "Web downloads: $out/vrok-$version-web.zip and $out/vrok-$version.html"
