#!/usr/bin/env bash
# Builds the show for web browsers into $2 (build-web), a static folder any
# web server can host: index.html with its script and style, the program's
# vrok.js and vrok.wasm, and the content the Linux build in $1 (build) made.
# libopenmpt and zlib are built with emcc first (cached outside the clone);
# the program is compiled in $2-obj. Expects the packages of
# install-deps.sh web.
set -euo pipefail
linux=${1:-build}
web=${2:-build-web}
objects="$web-obj"
for file in ridazu.rar zavora.xm; do
  if [ ! -f "$linux/run/$file" ]; then
    echo "build-web: $linux/run/$file is missing; build the Linux tree first (make)" >&2
    exit 1
  fi
done
openmpt=$(scripts/build-libopenmpt-web.sh | tail -n 1)
zlib=$(scripts/build-zlib-web.sh | tail -n 1)

# NOTE: Debian's emcc runs its JavaScript optimiser through node at -O1 and
# above, and that needs the system's node modules.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B "$objects" -DCMAKE_BUILD_TYPE=Release \
  -DVROK_OPENMPT_PREFIX="$openmpt" -DVROK_ZLIB_PREFIX="$zlib" >/dev/null
cmake --build "$objects" -j "$(nproc)"

# The folder is filled under temporary names, each file renamed into place
# when complete.
mkdir -p "$web"
place() {
  cp "$1" "$web/.$2.part"
  mv -f "$web/.$2.part" "$web/$2"
}
place "$objects/vrok.js" vrok.js
place "$objects/vrok.wasm" vrok.wasm
place "$linux/run/ridazu.rar" ridazu.rar
place "$linux/run/zavora.xm" zavora.xm
for file in vrok-page.js vrok-page.css vrok-audio.js vrok-audio-worklet.js; do
  place "platform/web/page/$file" "$file"
done
# The page knows what it downloads and how big each file is, so that its
# bar shows the bytes received against the whole, compressed or not.
files=""
for file in vrok.wasm ridazu.rar zavora.xm; do
  files="$files${files:+, }{\"name\": \"$file\", \"bytes\": $(stat -c %s "$web/$file")}"
done
sed "s|@VROK_FILES@|[$files]|" platform/web/page/index.html >"$web/.index.html.part"
mv -f "$web/.index.html.part" "$web/index.html"
echo "Web build: $web/index.html (serve it: python3 -m http.server -d $web -b 127.0.0.1 8000, then open http://127.0.0.1:8000/)"
