#!/usr/bin/env bash
# Builds the web version and the desktop game, then plays the page in headless Chromium against the
# desktop game's headless runs (tests/web/play.mjs): the first picture, the download, the committed
# input script and the bot's level 1 with the real mouse, the frame times. The figures are written
# to build/web/check/report.json. Apart from ./scripts/test.sh: it needs the compiler to WebAssembly
# and a browser.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/web.sh --no-serve
if ! command -v chromium >/dev/null 2>&1 && [ -z "${CHROMIUM:-}" ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y chromium
fi
# The desktop game that the page is compared with, from the build that baked the page's assets.
cmake --build build/web-bake --target orchard -j"${ORCHARD_JOBS:-3}"
(cd tests/web && npm ci --no-audit --no-fund --silent)
node tests/web/play.mjs --site build/web/site --native build/web-bake/host/orchard --out build/web/check
