#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/playtest/PlaytestGame.h"

namespace playtest {

struct GameSpec {
    int level;
    std::int64_t seed;
};

// Plays many games in one start-up. The engine's state is process-wide, so games run one after the
// other in a process; with jobs > 1 they are shared out over that many worker processes (forked
// before any game starts), each writing its results to a temporary file that the parent reads back.
// Every game is played from a fresh session, so its result is the same as a separate run's.
class PlaytestWorkers {
public:
    using ResultHandler = std::function<void(std::size_t index, const GameResult& result)>;

    // Calls handler once per game, in the order of games. False when a worker could not be started
    // or stopped before it was done (its games then report that, with status 1).
    static bool run(const std::vector<GameSpec>& games, int jobs, const GameSettings& settings,
                    const ResultHandler& handler);
};

} // namespace playtest
