#!/usr/bin/env bash
# What a desktop and a software centre read of the show, against their own
# validators and against each other:
# - the AppStream metainfo passes appstreamcli validate --pedantic (offline:
#   the screenshots' addresses are where docs/show is published), and so
#   does the installed tree of the vrok component (metainfo, desktop entry
#   and icons together);
# - the desktop entry passes desktop-file-validate;
# - the version and date of the newest release agree in CMake, the Debian
#   changelog, the metainfo and the manual pages;
# - the screenshots are the frames in docs/show, every one of them;
# - every message the show's code can show is explained in vrok(1);
# - groff has no warning for any manual page.
#   check-metadata.sh SOURCE BUILD VERSION
# Exits 77 (a skip) when a validator is not installed.
set -euo pipefail
source=$1
build=$2
version=$3
for tool in appstreamcli desktop-file-validate dpkg-parsechangelog groff; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (make deps installs it)"
    exit 77
  fi
done
failed=0
fail() {
  echo "check-metadata: $*" >&2
  failed=1
}
metainfo=$source/packaging/org.vrok_demosystem.vrok.metainfo.xml
appstreamcli validate --pedantic --no-net "$metainfo" || fail "the metainfo does not validate"
desktop-file-validate "$source/packaging/vrok.desktop" || fail "the desktop entry does not validate"

work=$(mktemp -d "${TMPDIR:-/tmp}/vrok-metadata.XXXXXX")
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/usr" --component vrok >/dev/null
appstreamcli validate-tree --pedantic --no-net "$work" || fail "the installed tree does not validate"

# The newest release, as each place names it.
changelog_version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
changelog_date=$(date -u -d "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Date)" +%F)
release=$(grep -o '<release version="[^"]*" date="[^"]*"' "$metainfo" | head -n 1)
[ "$changelog_version" = "$version" ] || fail "debian/changelog says $changelog_version, CMake $version"
[ "$release" = "<release version=\"$version\" date=\"$changelog_date\"" ] ||
  fail "the metainfo's newest release is '$release', the changelog's $version of $changelog_date"
for page in "$source"/packaging/man/*.1; do
  grep -q "^\.TH .* \"Vrok Demosystem $version\"" "$page" || fail "$(basename "$page") is not of version $version"
  warnings=$(groff -man -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "groff warns of $(basename "$page"): $warnings"
done

# The screenshots are the frames of docs/show, every one of them.
shots=$(grep -o 'https://[^<]*' "$metainfo" | grep '/show/' | sed 's|.*/||' | sort)
frames=$(cd "$source/docs/show" && ls -- *.png | sort)
[ "$shots" = "$frames" ] || fail "the screenshots ($shots) are not the frames of docs/show ($frames)"

# Every message box text in the show's code, explained in vrok(1): those
# given to MessageBoxA, the window's (chosen into `error` first) and the
# archive's, which names the member.
manual=$(groff -man -Tutf8 -P-cbou "$source/packaging/man/vrok.1" 2>/dev/null | tr -s ' \n' '  ')
while IFS= read -r text; do
  grep -qF -- "$text" <<<"$manual" || fail "vrok(1) does not explain the message \"$text\""
done < <(grep -rhoE 'MessageBoxA\([^,]*, "[^"]*"|error = "[^"]*"|std::string\("missing or damaged: "' \
           "$source/app" "$source/display" "$source/assets" | sed -E 's/.*"([^"]*)"$/\1/; s/ +$//' | sort -u)
exit "$failed"
