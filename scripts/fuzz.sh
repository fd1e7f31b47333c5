#!/usr/bin/env bash
# Fuzzes every reader of a file the game reads from outside, each for a bounded time, under
# AddressSanitizer and UndefinedBehaviorSanitizer (clang and libFuzzer), seeded with the baked files.
# Fails on any crash, sanitizer report or leak; the input that caused it is kept under
# build/fuzz/artifacts/<target>/ and belongs in tests/fuzz/regressions/<target>/ once fixed.
# FUZZ_SECONDS (default 30) is the time per target, FUZZ_JOBS (default: the cores, at most 6) how many run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
seconds=${FUZZ_SECONDS:-30}
jobs=${FUZZ_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}
targets=(LevelFile LayoutFile SceneFile AtlasPlist ParticlePlist AnimationFile ReplayFile SaveStore)

# The seeds are the baked assets; the baker is built by the ordinary compiler (the test build's).
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j"$(nproc)" --target bake_assets >/dev/null
assets=build/test/assets/w540

CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORCHARD_FUZZ=ON \
  -DORCHARD_ASAN=ON -DORCHARD_UBSAN=ON -DORCHARD_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target "${targets[@]/%/_fuzzer}"

seed() { # target -> the baked files it reads
  case $1 in
    LevelFile) echo "$assets/data.json" ;;
    LayoutFile) ls "$assets"/publish/Page_*.json ;;
    SceneFile) echo "$assets/publish/fm-c.json" ;;
    AtlasPlist) grep -l '<key>frames</key>' "$assets"/*.plist "$assets"/*/*.plist ;;
    ParticlePlist) grep -L '<key>frames</key>' "$assets"/*.plist "$assets"/*/*.plist ;;
    AnimationFile) ls "$assets"/*/*.ExportJson ;;
    ReplayFile) ls tests/replays/*.txt ;;
    SaveStore) ;; # its seeds are its regression inputs
  esac
}

export LSAN_OPTIONS="suppressions=$PWD/tools/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="suppressions=$PWD/tools/sanitizers/ubsan.supp:print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

run_target() { # target
  local t=$1 dir=build/fuzz/run/$1
  mkdir -p "$dir/corpus" "$dir/seeds" "build/fuzz/artifacts/$t"
  seed "$t" | xargs -r cp -t "$dir/seeds"
  cp tests/fuzz/regressions/"$t"/* "$dir/seeds" 2>/dev/null || true
  "build/fuzz/tests/fuzz/${t}_fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/$t/" "$dir/corpus" "$dir/seeds" \
    >"$dir/log" 2>&1
}

pids=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  run_target "$t" &
  pids+=("$!")
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "build/fuzz/run/$t/log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz $t: clean, $runs executions in ${seconds} s"
  else
    failed=1
    echo "fuzz $t: FAILED; log build/fuzz/run/$t/log, input under build/fuzz/artifacts/$t/"
    grep -E 'ERROR|SUMMARY|runtime error' "build/fuzz/run/$t/log" | head -n 5 || true
  fi
done
exit "$failed"
