#!/usr/bin/env bash
# The packages as a user installs them, but into a temporary root with a
# dpkg database of its own (dpkg --root), never into this machine: the three
# install together, the programs run from there and find the show's data
# where vrok-data put it, purging leaves nothing behind, and they install
# again. Dependencies on the machine's libraries are not dpkg's business in
# the empty root (--force-depends); the programs use the machine's own.
#   scripts/check-deb-install.sh VROK.deb VROK-DATA.deb VROK-TOOLS.deb
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: scripts/check-deb-install.sh VROK.deb VROK-DATA.deb VROK-TOOLS.deb" >&2
  exit 2
fi
root=$(mktemp -d "${TMPDIR:-/tmp}/vrok-deb-root.XXXXXX")
trap 'rm -rf "$root"' EXIT
fail() {
  echo "check-deb-install: $*" >&2
  exit 1
}
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers" "$root/elsewhere"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The database alone, before any package: what a purge must leave.
touch "$root/dpkg.out"
before=$(cd "$root" && find . -path ./var/lib/dpkg -prune -o -print | sort)
# dpkg's own words (the dependencies it was told to overlook) only on failure.
dpkg_root() {
  dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless --log=/dev/null "$@" \
    >"$root/dpkg.out" 2>&1 || fail "dpkg $*: $(cat "$root/dpkg.out")"
}

run_installed() {
  local bin=$root/usr/bin
  for program in vrok vrok-render vrok-view vrok-assets vrok-rar; do
    "$bin/$program" --version | grep -Eqx "$program [0-9]+\.[0-9]+\.[0-9]+" || fail "installed $program --version failed"
  done
  # From a folder without show files: the data must come from the root's
  # /usr/share/vrok, beside the program's bin folder.
  (cd "$root/elsewhere" && "$bin/vrok-render" --time 45000 --size 80x60 --out frame.png) ||
    fail "the installed vrok-render did not find the data of vrok-data"
  (cd "$root/elsewhere" && "$bin/vrok-assets" check "$root/usr/share/vrok/ridazu.rar" >/dev/null) ||
    fail "the installed archive does not pass vrok-assets check"
  rm -f "$root/elsewhere/frame.png"
}

dpkg_root -i "$@"
status=$(dpkg-query --root="$root" -W -f='${Package} ${Status}\n' | sort)
expected=$'vrok install ok installed\nvrok-data install ok installed\nvrok-tools install ok installed'
[ "$status" = "$expected" ] || fail "after dpkg -i: $status"
run_installed

dpkg_root --purge vrok-tools vrok vrok-data
after=$(cd "$root" && find . -path ./var/lib/dpkg -prune -o -print | sort)
left=$(comm -13 <(echo "$before") <(echo "$after") | grep -v '^\./elsewhere$' || true)
[ -z "$left" ] || fail "purging left files behind: $left"
[ -z "$(dpkg-query --root="$root" -W -f='${Package}\n' 2>/dev/null)" ] || fail "purged packages still known to dpkg"

dpkg_root -i "$@"
run_installed
echo "check-deb-install: installed, ran, purged and installed again in a temporary root"
