#!/usr/bin/env bash
# Builds the web version and the desktop game, then plays the page in headless Chromium against the
# desktop game's headless runs (tests/web/play.mjs): the first picture, the download, the committed
# input script and the bot's level 1 with the real mouse, the frame times. The figures are written
# to build/web/check/report.json. Apart from ./scripts/test.sh: it needs the compiler to WebAssembly
# and a browser. --native DIR takes the desktop game (and its baked assets) from the desktop build
# already made in DIR, as CI does with build/test, instead of building one in build/web-bake.
set -euo pipefail
cd "$(dirname "$0")/.."

native=build/web-bake
while [ $# -gt 0 ]; do
  case "$1" in
    --native) native="$2"; shift 2 ;;
    *) echo "web-test.sh: unknown option $1 (try --native DIR)" >&2; exit 2 ;;
  esac
done

./scripts/web.sh --no-serve --native "$native"
# The browser, the reader of the desktop's progress file, and npm for the browser's driver.
missing=()
if ! command -v chromium >/dev/null 2>&1 && [ -z "${CHROMIUM:-}" ]; then missing+=(chromium); fi
if ! command -v sqlite3 >/dev/null 2>&1; then missing+=(sqlite3); fi
if ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi
if [ ${#missing[@]} -gt 0 ]; then
  ./scripts/deps.sh "${missing[@]}"
fi
# The desktop game that the page is compared with, from the build that baked the page's assets.
cmake --build "$native" --target orchard -j"${ORCHARD_JOBS:-3}"
(cd tests/web && npm ci --no-audit --no-fund --silent)
node tests/web/play.mjs --site build/web/site --native "$native/host/orchard" --out build/web/check
