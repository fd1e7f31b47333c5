#pragma once

#include <map>
#include <string>
#include <utility>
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

// What the level file says of a level, for the rules that speak of it.
struct LevelFacts {
    int moves = 0;
    bool boss = false;
    // The goal and block kinds no earlier level has, such as "soil" or "ice"; empty when none.
    std::string introduces;
};

// Gathers the outcomes of the bot's games level by level and checks the difficulty curve they show.
// At full skill: level 1 won at least 90 % of the time, the last chapter won on average between 25
// and 40 %, no level under 5 %, no step of more than 20 points between neighbouring levels (the level
// after a boss may be easier by more), three stars on 15 to 40 % of each chapter's wins, each boss
// among the three hardest levels of its chapter, 8 to 40 moves on every level and no level longer
// than 90 s of game time on average. A weaker bot (skill under 100) stands for a casual player:
// level 1 won at least 90 %, no level under 5 %, and the first level of each new goal or block kind
// won at least half the time.
class DifficultyReport {
public:
    static constexpr int kFullSkill = 100;
    // The casual player the report also plays as.
    static constexpr int kCasualSkill = 60;

    explicit DifficultyReport(int skill = kFullSkill) : _skill(skill) {}
    // The level file's facts, by level number (1..75); the rules on moves, bosses and new kinds
    // look only at levels given here.
    void setLevels(std::map<int, LevelFacts> levels) { _levels = std::move(levels); }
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
    int _skill;
    std::map<int, LevelFacts> _levels;
    std::vector<GameOutcome> _games;
};

} // namespace playtest
