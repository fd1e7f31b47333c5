#!/usr/bin/env bash
# Builds everything and runs every test, headless. ORCHARD_WARNINGS_AS_ERRORS=ON (as CI sets it)
# makes every compiler warning an error.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORCHARD_WARNINGS_AS_ERRORS="${ORCHARD_WARNINGS_AS_ERRORS:-OFF}"
cmake --build build/test -j"$(nproc)"
cd build/test
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j"$(nproc)" "$@"
