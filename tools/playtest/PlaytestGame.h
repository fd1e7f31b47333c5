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

// How the bot plays each game.
struct GameSettings {
    int moves = 200;      // at most this many standing swaps
    bool quiet = false;   // only the summary line
    int takeOffer = 0;    // offers of five more moves taken before one is declined
    int props = 0;        // of each prop owned before play
    bool lessons = false; // the lessons show as on a fresh save, and the bot plays them
};

class PlaytestGame {
public:
    // Plays level (1..75) with seed to its end, or until settings.moves standing swaps are played.
    static GameResult play(int level, std::int64_t seed, const GameSettings& settings);
};

} // namespace playtest
