#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DORCHARD_BUILD_TESTS=OFF -DORCHARD_BUILD_BENCH=OFF
cmake --build build/release -j"$(nproc)"
if [ -x build/release/host/orchard ]; then
  exec build/release/host/orchard "$@"
else
  exec build/release/tools/engine-demo/engine-demo "$@"
fi
