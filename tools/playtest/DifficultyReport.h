#pragma once

#include <string>
#include <vector>

#include "tools/playtest/PlaytestGame.h"

namespace playtest {

// The figures of one level over the games the report played on it.
struct LevelFigures {
    int level = 0;
    int chapter = 0; // 1 to 5, fifteen levels each
    bool boss = false;
    int games = 0;
    int wins = 0;
    double winRate = 0;          // percent of the games
    double movesLeftMean = 0;    // on a win, when the last goal was met
    double movesLeftSpread = 0;  // standard deviation of the same
    double scorePercentMean = 0; // on a win, of the full-score mark
    double starShare[3] = {};    // percent of the wins with one, two and three stars
    double secondsMean = 0;      // game time of a game, won or lost
    std::string leastMetGoals;   // the goals met least often, with the percent of games that met them
};

// Gathers the outcomes of the bot's games level by level and checks the difficulty curve they show:
// level 1 won at least 90 % of the time, the last chapter won on average between 25 and 40 %, no level
// under 5 %, no step of more than 20 points between neighbouring levels (the level after a boss may
// be easier by more), and on most levels fewer than half of the wins earn three stars.
class DifficultyReport {
public:
    void add(const GameOutcome& outcome);
    // One entry per level played, by level number.
    std::vector<LevelFigures> figures() const;
    // One sentence per rule the levels break; empty when they keep them all. A rule is only checked
    // on the levels it speaks of when the report played them.
    std::vector<std::string> brokenRules() const;
    // levels.csv: one row per level. games.csv: one row per game, in the order played.
    bool writeLevels(const std::string& path, std::string& error) const;
    bool writeGames(const std::string& path, std::string& error) const;
    // The figures per chapter and the broken rules, a few lines for standard output.
    std::string summary() const;

    static std::string goalName(int kind);

private:
    std::vector<GameOutcome> _games;
};

} // namespace playtest
