#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DORCHARD_BUILD_TESTS=OFF -DORCHARD_BUILD_BENCH=OFF
# Only the game and what it needs (the engine, the game's libraries, the asset baker and its bake);
# the other tools are built by a full build.
cmake --build build/release --target orchard -j"$(nproc)"
exec build/release/host/orchard "$@"
