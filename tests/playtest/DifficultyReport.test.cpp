#include "tools/playtest/DifficultyReport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using playtest::DifficultyReport;
using playtest::GameOutcome;
using playtest::LevelFacts;

// One chapter as the report sees it: per level the win rate over 200 games, the share of wins with
// three stars, the game time, and the level file's moves and new kinds.
struct Chapter {
    std::map<int, double> winRate;
    std::map<int, double> threeStars;
    std::map<int, double> seconds;
    std::map<int, LevelFacts> facts;
};

// Level 1 won 95 % of the time, each level 2 points harder than the last, the boss of level 15 the
// hardest; three stars on a quarter of the wins; soil first on level 7.
Chapter keepsTheRules() {
    Chapter c;
    for (int level = 1; level <= 15; ++level) {
        c.winRate[level] = level == 15 ? 60 : 95 - 2 * (level - 1);
        c.threeStars[level] = 25;
        c.seconds[level] = 30;
        c.facts[level] = LevelFacts{20, level == 15, level == 7 ? "soil" : ""};
    }
    return c;
}

std::vector<std::string> brokenRules(const Chapter& c, int skill) {
    DifficultyReport report(skill);
    report.setLevels(c.facts);
    for (const auto& [level, rate] : c.winRate) {
        const int wins = static_cast<int>(rate * 2 + 0.5);
        const int threeStars = static_cast<int>(wins * c.threeStars.at(level) / 100 + 0.5);
        for (int seed = 0; seed < 200; ++seed) {
            GameOutcome game;
            game.level = level;
            game.seed = seed;
            game.won = seed < wins;
            game.stars = !game.won ? 0 : seed < threeStars ? 3 : 1;
            game.movesLeft = game.won ? 2 : -1;
            game.gameSeconds = c.seconds.at(level);
            report.add(game);
        }
    }
    return report.brokenRules();
}

TEST(DifficultyReportTest, ACurveThatKeepsTheRulesBreaksNoneAtEitherSkill) {
    EXPECT_EQ(brokenRules(keepsTheRules(), DifficultyReport::kFullSkill), std::vector<std::string>{});
    EXPECT_EQ(brokenRules(keepsTheRules(), DifficultyReport::kCasualSkill), std::vector<std::string>{});
}

struct BrokenCurve {
    const char* name;
    int skill;
    std::function<void(Chapter&)> change;
    const char* rule; // the first rule broken, or "" for none
};

class DifficultyReportRules : public ::testing::TestWithParam<BrokenCurve> {};

TEST_P(DifficultyReportRules, NameTheRuleTheLevelsBreak) {
    Chapter chapter = keepsTheRules();
    GetParam().change(chapter);
    const std::vector<std::string> broken = brokenRules(chapter, GetParam().skill);
    if (std::string(GetParam().rule).empty()) {
        EXPECT_EQ(broken, std::vector<std::string>{});
        return;
    }
    ASSERT_FALSE(broken.empty());
    EXPECT_EQ(broken[0], GetParam().rule);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, DifficultyReportRules,
    ::testing::Values(
        BrokenCurve{"BossEasierThanThreeLevels", 100, [](Chapter& c) { c.winRate[15] = 74; },
                    "the boss of level 15 is won 74.0 %, easier than 3 levels of its chapter; it should be "
                    "among the three hardest"},
        BrokenCurve{"TooFewThreeStars", 100,
                    [](Chapter& c) {
                        for (auto& [level, share] : c.threeStars) {
                            share = 10;
                        }
                    },
                    "chapter 1 gives three stars on 10.0 % of its wins, outside 15 to 40 %"},
        BrokenCurve{"TooManyMoves", 100, [](Chapter& c) { c.facts[5].moves = 41; },
                    "level 5 gives 41 moves, outside 8 to 40"},
        BrokenCurve{"TooLong", 100, [](Chapter& c) { c.seconds[9] = 95; },
                    "level 9 takes 95.0 s of game time on average, more than 90 s"},
        BrokenCurve{"HardFirstSoilForTheCasualPlayer", 60, [](Chapter& c) { c.winRate[7] = 45; },
                    "level 7, the first with soil, is won 45.0 % of the time, under 50 %"},
        // The casual player's curve is held to its own rules, not to the steps of the careful one.
        BrokenCurve{"CasualStepsAreNotRules", 60, [](Chapter& c) { c.winRate[3] = 40; }, ""},
        BrokenCurve{"StepsAreRulesAtFullSkill", 100,
                    [](Chapter& c) {
                        for (int level = 3; level <= 15; ++level) {
                            c.winRate[level] -= 27;
                        }
                    },
                    "level 2 to level 3 steps -29.0 points in win rate, more than 20"}),
    [](const ::testing::TestParamInfo<BrokenCurve>& tested) { return std::string(tested.param.name); });

} // namespace
