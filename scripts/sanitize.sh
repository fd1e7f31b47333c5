#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test under them.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
export LSAN_OPTIONS="suppressions=$PWD/tools/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DORCHARD_ASAN=ON -DORCHARD_UBSAN=ON -DORCHARD_BUILD_BENCH=OFF
cmake --build build/sanitize -j"$(nproc)"
cd build/sanitize
ctest --output-on-failure -j"$(nproc)" "$@"
