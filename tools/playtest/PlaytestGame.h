#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace playtest {

// What one game came to, as data for the difficulty report.
struct GameOutcome {
    int level = 0;
    std::int64_t seed = 0;
    bool played = true; // false when the game could not be played to its end (its result is not counted)
    bool won = false;
    int stars = 0;
    int score = 0;
    int scorePercent = 0;   // of the level's full-score mark
    int movesLeft = -1;     // when the last goal was met or the boss beaten; -1 when never
    double gameSeconds = 0; // from the level's first frame to its end
    int goalCount = 0;
    std::array<int, 4> goalKinds{};
    std::array<bool, 4> goalsMet{};
};

// One game of the bot: what orchard-playtest prints for it and its exit status, kept as text so
// that many games (in one process, or in worker processes) print exactly what separate runs print.
struct GameResult {
    std::string out; // standard output: the moves (unless quiet), the summary, the verdict
    std::string err; // standard error: why the game failed
    int status = 0;  // 0 when every invariant held, 1 otherwise
    GameOutcome outcome;
};

// How the bot plays each game.
struct GameSettings {
    int moves = 200;      // at most this many standing swaps
    bool quiet = false;   // only the summary line
    int takeOffer = 0;    // offers of five more moves taken before one is declined
    int props = 0;        // of each prop owned before play
    bool lessons = false; // the lessons show as on a fresh save, and the bot plays them
    int skill = 100;      // the bot's strength (PlaytestBot::setSkill)
};

class PlaytestGame {
public:
    // Plays level (1..75) with seed to its end, or until settings.moves standing swaps are played.
    static GameResult play(int level, std::int64_t seed, const GameSettings& settings);
};

} // namespace playtest
