#!/usr/bin/env bash
# A zip archive that is the same bytes wherever and whenever it is made:
#   scripts/make-zip.sh OUT.zip TOP FILE[=NAME]...
# puts each FILE (as NAME, by default its own name) into the folder TOP of
# the archive, in the order given, with mode 0644 and the time
# SOURCE_DATE_EPOCH (else the last commit's, else the changelog's), in UTC,
# and no other attributes (no owner, no extra times). OUT.zip appears under
# its name only when complete.
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: scripts/make-zip.sh OUT.zip TOP FILE[=NAME]..." >&2
  exit 2
fi
out=$1
top=$2
shift 2
cd "$(dirname "$0")/.." >/dev/null
root=$(pwd)
cd - >/dev/null
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null ||
  dpkg-parsechangelog -l "$root/debian/changelog" -S Timestamp)}
stage=$(mktemp -d "${TMPDIR:-/tmp}/vrok-zip.XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$top"
names=()
for item in "$@"; do
  file=${item%%=*}
  name=$(basename "$file")
  [ "$item" != "$file" ] && name=${item#*=}
  if [ ! -f "$file" ]; then
    echo "make-zip: $file is missing" >&2
    exit 1
  fi
  cp "$file" "$stage/$top/$name"
  chmod 0644 "$stage/$top/$name"
  touch -d "@$epoch" "$stage/$top/$name"
  names+=("$top/$name")
done
# zip keeps times as local time: UTC makes them the same everywhere.
(cd "$stage" && TZ=UTC LC_ALL=C zip -q -X -D -9 archive.zip "${names[@]}")
mkdir -p "$(dirname "$out")"
mv -f "$stage/archive.zip" "$out.part"
mv -f "$out.part" "$out"
