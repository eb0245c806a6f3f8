#!/usr/bin/env bash
# Checks libopenmpt for the browser (scripts/build-libopenmpt-web.sh, built
# first when absent) against the machine's own libopenmpt: the check program
# tests/web/OpenmptCheck.cpp, built natively and with em++, runs natively and
# under node, and both must print the same figures for the tune (its length,
# 10 s rendered, a checksum of every second) and for damaged copies of it
# (no module, never an abort). Then prints the render speed of both.
# Usage: scripts/check-libopenmpt-web.sh [TUNE.xm]
# The tune is by default the Linux build's build/run/zavora.xm, or else the
# short test tune written by build/vrok-xm-test-tune.
set -euo pipefail
cd "$(dirname "$0")/.."
fail() {
  echo "check-libopenmpt-web: $*" >&2
  exit 1
}
for tool in em++ node g++ pkg-config; do
  command -v "$tool" >/dev/null || fail "$tool not found (scripts/install-deps.sh web installs it)"
done
prefix=$(scripts/build-libopenmpt-web.sh | tail -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tune=${1:-build/run/zavora.xm}
if [ $# -eq 0 ] && [ ! -f "$tune" ]; then
  [ -x build/vrok-xm-test-tune ] || fail "no tune: build/run/zavora.xm and build/vrok-xm-test-tune are both missing (make build)"
  tune="$work/test-tune.xm"
  build/vrok-xm-test-tune "$tune"
fi
tune=$(realpath -- "$tune")

source=tests/web/OpenmptCheck.cpp
# shellcheck disable=SC2046  # pkg-config's words are separate flags
g++ -std=c++17 -O2 -Wall -Wextra "$source" $(pkg-config --cflags --libs libopenmpt) -o "$work/native" ||
  fail "building the native check failed"
# The link flags a program using this libopenmpt needs: -fexceptions, for the
# C++ library that throws where the default one aborts.
# NOTE: the wasm is compiled synchronously: Emscripten 3.1.6 would fetch()
# it by its file name under a node that has fetch, and fail.
NODE_PATH=/usr/share/nodejs em++ -std=c++17 -O2 -Wall -Wextra -fexceptions -I"$prefix/include" "$source" \
  "$prefix/lib/libopenmpt.a" -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 \
  -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=1 --pre-js tests/web/openmpt-check-pre.js -o "$work/web.js" || fail "building the check with em++ failed"

"$work/native" "$tune" >"$work/native.txt" || fail "the native check failed"
node "$work/web.js" "$tune" >"$work/web.txt" || fail "the check under node failed"
if ! diff <(grep -v '^speed:' "$work/native.txt") <(grep -v '^speed:' "$work/web.txt") >"$work/diff.txt"; then
  cat "$work/diff.txt" >&2
  fail "the browser build's figures differ from the native library's (< native, > web)"
fi
grep -v '^speed:' "$work/web.txt"
echo "native $(grep '^speed:' "$work/native.txt")"
echo "web    $(grep '^speed:' "$work/web.txt")"
echo "check-libopenmpt-web: the same figures natively and under node"
