#pragma once

#include <cstdint>
#include <string>

namespace playtest {

// One game of the bot: what orchard-playtest prints for it and its exit status, kept as text so
// that many games (in one process, or in worker processes) print exactly what separate runs print.
struct GameResult {
    std::string out; // standard output: the moves (unless quiet), the summary, the verdict
    std::string err; // standard error: why the game failed
    int status = 0;  // 0 when every invariant held, 1 otherwise
};

class PlaytestGame {
public:
    // Plays level (1..75) with seed until moves standing swaps are played or the level ends.
    static GameResult play(int level, std::int64_t seed, int moves, bool quiet);
};

} // namespace playtest
