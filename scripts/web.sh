#!/usr/bin/env bash
# Builds the game for the browser into build/web/site (static files: index.html, orchard.js,
# orchard.wasm, orchard.data) and serves it on http://127.0.0.1:PORT/ (8026 unless --port says).
# --no-serve only builds. --native DIR bakes the assets with the desktop build already configured in
# DIR (CI's build/test) instead of a Release build of its own in build/web-bake. The web build is its
# own command: the desktop build and tests never need it.
set -euo pipefail
cd "$(dirname "$0")/.."

port=8026
serve=1
native=build/web-bake
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    --no-serve) serve=0; shift ;;
    --native) native="$2"; shift 2 ;;
    *) echo "web.sh: unknown option $1 (try --port N, --no-serve or --native DIR)" >&2; exit 2 ;;
  esac
done

./scripts/deps.sh
# The compiler to WebAssembly, the header-only image and font libraries, and the synthesiser that
# renders the music to a recording the browser can play.
./scripts/deps.sh emscripten libstb-dev fluidsynth timgm6mb-soundfont python3

jobs="${ORCHARD_JOBS:-3}"
# The assets are baked by the desktop build's baker.
if [ "$native" = build/web-bake ]; then
  cmake -S . -B build/web-bake -DCMAKE_BUILD_TYPE=Release -DORCHARD_BUILD_TESTS=OFF -DORCHARD_BUILD_BENCH=OFF >/dev/null
elif [ ! -f "$native/CMakeCache.txt" ]; then
  echo "web.sh: $native is not a configured desktop build (--native names one, such as build/test)" >&2
  exit 2
fi
cmake --build "$native" --target bake_assets -j"$jobs"

# The page's copy of the assets: the baked folder, with the MIDI music rendered beside it. Copied
# with their times, and the music rendered again only when its MIDI file is newer, so that the page
# is packed and linked again exactly when a file it packs changed (cmake/WebPlatform.cmake).
staged=build/web/assets
music=build/web/music/scene.wav
mkdir -p "$(dirname "$music")"
if [ ! -f "$music" ] || [ "$native/assets/w540/Music/scene.mid" -nt "$music" ]; then
  python3 scripts/web-render-music.py "$native/assets/w540/Music/scene.mid" "$music"
fi
rm -rf "$staged"
mkdir -p "$staged"
cp -r --preserve=timestamps "$native/assets/w540" "$staged/"
cp --preserve=timestamps "$music" "$staged/w540/Music/scene.wav"

# The compiler's JS optimiser finds Debian's acorn only through NODE_PATH.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DORCHARD_WEB_ASSETS="$PWD/$staged" >/dev/null
cmake --build build/web -j"$jobs"

site=build/web/site
echo "web.sh: the page is in $site ($(du -sh "$site" | cut -f1) in all)"
if [ "$serve" -eq 1 ]; then
  echo "web.sh: serving http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi
