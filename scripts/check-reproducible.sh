#!/usr/bin/env bash
# The reproducibility test of make release: the last commit, cloned afresh
# into two folders of different depth and built one after the other with a
# different umask, locale and time zone, must give the same bytes in every
# file of dist/. A difference fails the run, and diffoscope says where it
# lies (its report is cut to the first lines per file).
#   scripts/check-reproducible.sh [--against DIST]
# With --against, DIST (a dist/ that make release made of the same commit,
# under this machine's defaults) is the first build, and only the second is
# made: what CI does after its own make release.
set -euo pipefail
cd "$(dirname "$0")/.."
against=
if [ "${1:-}" = --against ] && [ -n "${2:-}" ]; then
  against=$(realpath "$2")
elif [ $# -ne 0 ]; then
  echo "usage: scripts/check-reproducible.sh [--against DIST]" >&2
  exit 2
fi
commit=$(git rev-parse HEAD)
source=$(pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vrok-reproducible.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Clones the commit into $1 and makes the release there under the umask $2,
# the locale $3 and the time zone $4.
release_in() {
  local folder=$1
  echo "check-reproducible: make release in $folder (umask $2, LC_ALL=$3, TZ=$4)"
  mkdir -p "$(dirname "$folder")"
  (umask "$2" && git clone -q --no-checkout "$source" "$folder" && cd "$folder" &&
    git checkout -q --detach "$commit" &&
    LC_ALL=$3 LANG=$3 TZ=$4 scripts/make-release.sh >"$folder.log" 2>&1) || {
    tail -n 40 "$folder.log" >&2
    echo "check-reproducible: make release failed in $folder" >&2
    exit 1
  }
}

if [ -n "$against" ]; then
  first=$against
else
  release_in "$scratch/one/vrok" 022 C UTC0
  first=$scratch/one/vrok/dist
fi
release_in "$scratch/second/build/elsewhere/vrok-copy" 077 C.UTF-8 JST-9
second=$scratch/second/build/elsewhere/vrok-copy/dist

status=0
if ! diff <(cd "$first" && LC_ALL=C ls) <(cd "$second" && LC_ALL=C ls) >"$scratch/names.diff"; then
  echo "check-reproducible: dist/ holds other files in the second build:" >&2
  cat "$scratch/names.diff" >&2
  status=1
fi
for file in $(cd "$first" && LC_ALL=C ls); do
  [ -f "$second/$file" ] || continue
  if cmp -s "$first/$file" "$second/$file"; then
    echo "  same: $file"
  else
    status=1
    echo "check-reproducible: $file differs between the two builds; diffoscope says:" >&2
    if command -v diffoscope >/dev/null; then
      diffoscope --no-progress --text - "$first/$file" "$second/$file" 2>&1 | head -n 150 >&2 || true
    else
      echo "  (diffoscope is not installed: scripts/install-deps.sh release installs it)" >&2
      cmp "$first/$file" "$second/$file" >&2 || true
    fi
  fi
done
if [ "$status" -eq 0 ]; then
  echo "check-reproducible: the two builds of $(git rev-parse --short HEAD) are the same, byte for byte:"
  for file in $(cd "$second" && LC_ALL=C ls); do
    printf '  %10d bytes  %s  %s\n' "$(stat -c %s "$second/$file")" "$(sha256sum <"$second/$file" | cut -c1-16)" "$file"
  done
fi
exit "$status"
