# Building a library from Debian's own source package for another platform,
# for scripts/build-libopenmpt-win.sh and scripts/build-libopenmpt-web.sh.
# Sourced, not run. The result goes to a cache outside the clone, keyed by
# the package version, and is built only when absent.

# The source version of the installed binary package $1.
debian_source_version() {
  dpkg-query -W -f='${source:Version}' "$1"
}

# apt-get source needs deb-src entries: the machine's own deb entries, as
# source entries.
ensure_deb_src() {
  grep -rqs '^\(deb-src\|Types:.*deb-src\)' /etc/apt/sources.list /etc/apt/sources.list.d/ && return 0
  local sudo_cmd="" src f
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  echo "adding deb-src entries beside the machine's deb entries" >&2
  src=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed -n 's/^Types: *deb *$/Types: deb-src/;p' "$f" && echo
  done >"$src.sources"
  [ -f /etc/apt/sources.list ] && sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$src.list"
  $sudo_cmd install -m 644 "$src.sources" /etc/apt/sources.list.d/vrok-deb-src.sources
  [ -s "$src.list" ] && $sudo_cmd install -m 644 "$src.list" /etc/apt/sources.list.d/vrok-deb-src.list
  rm -f "$src" "$src.sources" "$src.list"
  $sudo_cmd apt-get update -qq
}

# build_debian_source TOOL PACKAGE VERSION PREFIX WHAT DURATION STEP
# Fetches source package PACKAGE at VERSION into a temporary folder (removed
# on exit) and runs STEP in the unpacked tree with the install prefix as its
# argument, its output going to PREFIX.log. The result appears as PREFIX
# only when STEP succeeded; on failure the log's tail and one line from
# TOOL, and the script ends. WHAT ("for Windows") and DURATION ("about ten
# minutes") are for the progress line. STEP runs where errexit is off: it
# must chain its commands with &&. While another process builds the same
# PREFIX, waits for it, and builds nothing when it succeeded.
build_debian_source() {
  local tool=$1 package=$2 version=$3 prefix=$4 what=$5 duration=$6 step=$7
  local log="$prefix.log" work tree
  mkdir -p "$(dirname "$prefix")"
  # One build at a time: a second caller waits, then finds the result.
  exec 9>"$prefix.lock"
  if ! flock -n 9; then
    echo "waiting for another build of $package $version $what to finish" >&2
    flock 9
  fi
  [ -d "$prefix" ] && return 0
  ensure_deb_src
  work=$(mktemp -d)
  # shellcheck disable=SC2064  # the folder is known now
  trap "rm -rf '$work'" EXIT
  echo "fetching $package $version source" >&2
  if (cd "$work" && apt-get source -qq -o APT::Sandbox::User=root "$package=$version" >/dev/null); then
    tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)
  else
    tree=""
  fi
  if [ -z "$tree" ]; then
    echo "$tool: fetching the source of $package $version failed" >&2
    exit 1
  fi
  echo "building $package $version $what into $prefix ($duration; log: $log)" >&2
  rm -rf "$prefix.part"
  if ! (cd "$tree" && "$step" "$prefix.part") >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    echo "$tool: building $package $version $what failed (log: $log)" >&2
    exit 1
  fi
  # pkg-config and libtool files name the folder they were installed to:
  # under its final name.
  find "$prefix.part" -type f \( -name '*.pc' -o -name '*.la' \) -exec sed -i "s|$prefix\.part|$prefix|g" {} +
  mv "$prefix.part" "$prefix"
  rm -rf "$work"
  trap - EXIT
}
