#!/usr/bin/env bash
# The soak: every level with several seeds played by the bot under AddressSanitizer and
# UndefinedBehaviorSanitizer, with random taps, drags and back keys on every frame of the cascades,
# the level's end and the screens. Runs in the sanitizer build (scripts/sanitize.sh makes it); fails on
# any sanitizer report, broken invariant or board that stops taking input while moves are left.
# SOAK_SEEDS (default 3) seeds per level; SOAK_JOBS (default nproc) processes at once.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
seeds=${SOAK_SEEDS:-3}
jobs=${SOAK_JOBS:-$(nproc)}
export LSAN_OPTIONS="suppressions=$PWD/tools/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="suppressions=$PWD/tools/sanitizers/ubsan.supp:print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DORCHARD_ASAN=ON -DORCHARD_UBSAN=ON \
  -DORCHARD_BUILD_BENCH=OFF >/dev/null
cmake --build build/sanitize -j"$(nproc)" --target orchard-soak
soak=build/sanitize/tools/soak/orchard-soak
logs=build/sanitize/soak
rm -rf "$logs" && mkdir -p "$logs"

# One process per seed and band of levels, so the run spreads over the cores; the first band of each
# seed also plays the screens.
bands=(1-15 16-30 31-45 46-60 61-75)
pids=()
names=()
for ((seed = 1; seed <= seeds; ++seed)); do
  for band in "${bands[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.5; done
    extra=(--no-screens)
    [ "$band" = "1-15" ] && extra=()
    log="$logs/seed$seed-levels$band.log"
    "$soak" --levels "$band" --seeds 1 --first-seed "$seed" "${extra[@]}" >"$log" 2>&1 &
    pids+=("$!")
    names+=("$log")
  done
done

failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    failed=1
    echo "soak FAILED: ${names[$i]}"
    grep -E 'orchard-soak:|ERROR|SUMMARY|runtime error' "${names[$i]}" | head -n 5 || true
  fi
done
# The totals over every process.
cat "$logs"/*.log | awk '/^soak: / {
    games += $7; hours += $9; touches += $12; backs += $16; exits += $19; fails += $(NF - 1) }
  END { printf "soak: 75 levels x %d seeds, %d games, %.2f game hours, %d touches and drags, %d back keys, %d exits from the menu, %d failures\n", '"$seeds"', games, hours, touches, backs, exits, fails }'
exit "$failed"
