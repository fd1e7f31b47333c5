// The board played continuously by the playtest bot: one iteration is one 1/60 s frame of the real
// game (the level layer's per-frame call, actions, timers, touches) plus the bot's own look at the
// board; when a level's moves are used up it opens again. Update only (no renderer) and with every
// frame drawn by the software renderer. BM_BoardAlone plays the same board with no level rules
// installed (no screen, goals, score or moves): the first swap that makes a line whenever it rests.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "game/board/SushiSprite.h"
#include "game/level/GameRun.h"
#include "game/screens/GameValues.h"
#include "tools/playtest/PlaytestBot.h"
#include "tools/playtest/PlaytestSession.h"

namespace {

constexpr std::int64_t kSeed = 20251;

void BM_BoardPlay(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const auto drawing = state.range(1) ? playtest::PlaytestSession::Drawing::Software
                                        : playtest::PlaytestSession::Drawing::None;
    playtest::PlaytestSession session;
    std::string error;
    if (!session.open(level, kSeed, drawing, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The bot checks the board at every settle, not every frame: the board's cost is what is measured.
    auto bot = std::make_unique<playtest::PlaytestBot>(kSeed, 200);
    bot->setCheckEveryFrame(false);
    long swaps = 0;
    long levels = 0;
    for (auto _ : state) {
        session.frame();
        if (bot->afterFrame() != playtest::PlaytestBot::Outcome::Playing) {
            if (bot->outcome() == playtest::PlaytestBot::Outcome::Failed) {
                state.SkipWithError(bot->failure().c_str());
                break;
            }
            swaps += static_cast<long>(bot->moves().size());
            ++levels;
            bot = std::make_unique<playtest::PlaytestBot>(kSeed + static_cast<std::uint64_t>(levels), 200);
            bot->setCheckEveryFrame(false);
            if (!session.restartLevel(error)) {
                state.SkipWithError(error.c_str());
                break;
            }
        }
    }
    const double gameSeconds = static_cast<double>(state.iterations()) / 60.0;
    // Game seconds per CPU second: how many times faster than real time the board runs.
    state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    // CPU seconds per minute of game time (the aim: under 0.030).
    state.counters["cpu_per_60s"] =
        benchmark::Counter(gameSeconds / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["levels"] = static_cast<double>(levels);
    state.counters["swaps"] = static_cast<double>(swaps);
}

// {level, drawing}: level 10 is a 9 x 9 board of plain cells and soil; level 44 mixes holes, soil,
// two-layer soil, stars and ice over soil.
BENCHMARK(BM_BoardPlay)
    ->ArgNames({"level", "draw"})
    ->Args({10, 0})
    ->Args({44, 0})
    ->Args({10, 1})
    ->Args({44, 1})
    ->Unit(benchmark::kMicrosecond);

// The board takes touches and nothing on it moves or is owed.
bool atRest(const GameRun* run) {
    if (!run || !run->board().isReady || !run->board().canTouch || run->board().needRefill ||
        !run->board().matrix) {
        return false;
    }
    for (int i = 0; i < run->board().rowNum * run->board().colNum; ++i) {
        const SushiSprite* piece = run->board().matrix[i];
        if (piece && (piece->getNumberOfRunningActions() > 0 || piece->getIsNeedRemove())) {
            return false;
        }
    }
    return true;
}

void BM_BoardAlone(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    playtest::PlaytestSession session;
    std::string error;
    if (!session.open(level, kSeed, playtest::PlaytestSession::Drawing::None, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    GameRun::installRules(nullptr);
    if (!session.restartLevel(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto* input = engine::Director::getInstance()->getEventDispatcher();
    engine::Vec2 to;
    int step = 0; // 0: waiting for rest, 1: finger down, 2: moved
    long swaps = 0;
    for (auto _ : state) {
        session.frame();
        GameRun* run = GameRun::gameRun;
        if (step == 0 && atRest(run)) {
            SushiSprite* a = nullptr;
            SushiSprite* b = nullptr;
            run->board().forEachPossibleSwap([&a, &b](SushiSprite* p, SushiSprite* q) {
                a = p;
                b = q;
                return true;
            });
            if (a) {
                input->queueTouch(engine::TouchPhase::Began, run->convertToWorldSpace(a->getPosition()));
                to = run->convertToWorldSpace(b->getPosition());
                step = 1;
            }
        } else if (step == 1) {
            input->queueTouch(engine::TouchPhase::Moved, to);
            step = 2;
        } else if (step == 2) {
            input->queueTouch(engine::TouchPhase::Ended, to);
            step = 0;
            ++swaps;
        }
    }
    GameValues::reset(); // the level's rules again
    const double gameSeconds = static_cast<double>(state.iterations()) / 60.0;
    state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["cpu_per_60s"] =
        benchmark::Counter(gameSeconds / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["swaps"] = static_cast<double>(swaps);
}

BENCHMARK(BM_BoardAlone)->ArgNames({"level"})->Arg(10)->Arg(44)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
