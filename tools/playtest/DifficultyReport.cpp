#include "tools/playtest/DifficultyReport.h"

#include "game/data/GoalKinds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace playtest {

namespace {

constexpr int kLevelsPerChapter = 15;

std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

struct GoalTally {
    int games = 0;
    int met = 0;
};

LevelFigures figuresOf(int level, const std::vector<const GameOutcome*>& games) {
    LevelFigures f;
    f.level = level;
    f.chapter = (level - 1) / kLevelsPerChapter + 1;
    f.boss = level % kLevelsPerChapter == 0;
    f.games = static_cast<int>(games.size());
    double moves = 0;
    double movesSquared = 0;
    double score = 0;
    double seconds = 0;
    int stars[4] = {};
    std::map<int, GoalTally> goals;
    for (const GameOutcome* g : games) {
        seconds += g->gameSeconds;
        for (int i = 0; i < g->goalCount && i < 4; ++i) {
            GoalTally& tally = goals[g->goalKinds[static_cast<std::size_t>(i)]];
            ++tally.games;
            tally.met += g->goalsMet[static_cast<std::size_t>(i)] ? 1 : 0;
        }
        if (!g->won) {
            continue;
        }
        ++f.wins;
        const double left = std::max(0, g->movesLeft);
        moves += left;
        movesSquared += left * left;
        score += g->scorePercent;
        ++stars[std::clamp(g->stars, 0, 3)];
    }
    if (f.games > 0) {
        f.winRate = 100.0 * f.wins / f.games;
        f.secondsMean = seconds / f.games;
    }
    if (f.wins > 0) {
        f.movesLeftMean = moves / f.wins;
        f.movesLeftSpread =
            std::sqrt(std::max(0.0, movesSquared / f.wins - f.movesLeftMean * f.movesLeftMean));
        f.scorePercentMean = score / f.wins;
        for (int s = 0; s < 3; ++s) {
            f.starShare[s] = 100.0 * stars[s + 1] / f.wins;
        }
    }
    double least = 101;
    for (const auto& [kind, tally] : goals) {
        least = std::min(least, 100.0 * tally.met / tally.games);
    }
    for (const auto& [kind, tally] : goals) {
        const double share = 100.0 * tally.met / tally.games;
        if (share <= least + 1e-9) {
            f.leastMetGoals += (f.leastMetGoals.empty() ? "" : " ") + DifficultyReport::goalName(kind) + " " +
                               format("%.0f%%", share);
        }
    }
    return f;
}

} // namespace

void DifficultyReport::add(const GameOutcome& outcome) {
    _games.push_back(outcome);
}

std::string DifficultyReport::goalName(int kind) {
    const char* name = ::goalName(kind);
    return name ? name : "kind" + std::to_string(kind);
}

std::vector<LevelFigures> DifficultyReport::figures() const {
    std::map<int, std::vector<const GameOutcome*>> byLevel;
    for (const GameOutcome& g : _games) {
        if (g.played) {
            byLevel[g.level].push_back(&g);
        }
    }
    std::vector<LevelFigures> out;
    for (const auto& [level, games] : byLevel) {
        out.push_back(figuresOf(level, games));
    }
    return out;
}

std::vector<std::string> DifficultyReport::brokenRules() const {
    const std::vector<LevelFigures> levels = figures();
    std::vector<std::string> broken;
    auto name = [](int level) { return "level " + std::to_string(level); };
    double lastChapter = 0;
    int lastChapterLevels = 0;
    int starLevels = 0;
    int threeStarLevels = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelFigures& f = levels[i];
        if (f.level == 1 && f.winRate < 90) {
            broken.push_back(name(1) + " is won " + format("%.1f %%", f.winRate) +
                             " of the time, under 90 %");
        }
        if (f.winRate < 5) {
            broken.push_back(name(f.level) + " is won " + format("%.1f %%", f.winRate) +
                             " of the time, under 5 %");
        }
        if (f.chapter == 5) {
            lastChapter += f.winRate;
            ++lastChapterLevels;
        }
        if (!f.boss && f.wins > 0) {
            ++starLevels;
            threeStarLevels += f.starShare[2] >= 50 ? 1 : 0;
        }
        if (i > 0 && levels[i - 1].level == f.level - 1) {
            const LevelFigures& before = levels[i - 1];
            const double step = f.winRate - before.winRate;
            const bool easierAfterBoss = before.boss && step > 0;
            if (std::fabs(step) > 20 && !easierAfterBoss) {
                broken.push_back(name(before.level) + " to " + name(f.level) + " steps " +
                                 format("%+.1f", step) + " points in win rate, more than 20");
            }
        }
    }
    if (lastChapterLevels == kLevelsPerChapter) {
        const double mean = lastChapter / lastChapterLevels;
        if (mean < 25 || mean > 40) {
            broken.push_back("the last chapter is won " + format("%.1f %%", mean) +
                             " of the time on average, outside 25 to 40 %");
        }
    }
    if (starLevels > 0 && threeStarLevels * 2 >= starLevels) {
        broken.push_back(std::to_string(threeStarLevels) + " of " + std::to_string(starLevels) +
                         " levels give three stars on half of their wins or more; fewer than half may");
    }
    return broken;
}

bool DifficultyReport::writeLevels(const std::string& path, std::string& error) const {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    std::fputs("level,chapter,boss,games,win_rate,moves_left_mean,moves_left_spread,score_percent_mean,"
               "one_star,two_stars,three_stars,game_seconds_mean,least_met_goals\n",
               file);
    for (const LevelFigures& f : figures()) {
        std::fprintf(file, "%d,%d,%d,%d,%.1f,%.2f,%.2f,%.1f,%.1f,%.1f,%.1f,%.1f,%s\n", f.level, f.chapter,
                     f.boss ? 1 : 0, f.games, f.winRate, f.movesLeftMean, f.movesLeftSpread,
                     f.scorePercentMean, f.starShare[0], f.starShare[1], f.starShare[2], f.secondsMean,
                     f.leastMetGoals.c_str());
    }
    if (std::fclose(file) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool DifficultyReport::writeGames(const std::string& path, std::string& error) const {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    std::fputs("level,seed,result,score,stars,moves_left\n", file);
    for (const GameOutcome& g : _games) {
        if (!g.played) {
            std::fprintf(file, "%d,%lld,unplayed,0,0,0\n", g.level, static_cast<long long>(g.seed));
            continue;
        }
        std::fprintf(file, "%d,%lld,%s,%d,%d,%d\n", g.level, static_cast<long long>(g.seed),
                     g.won ? "won" : "lost", g.won ? g.score : 0, g.won ? g.stars : 0,
                     g.won ? g.movesLeft : 0);
    }
    if (std::fclose(file) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string DifficultyReport::summary() const {
    const std::vector<LevelFigures> levels = figures();
    std::string out;
    std::map<int, std::vector<const LevelFigures*>> chapters;
    for (const LevelFigures& f : levels) {
        chapters[f.chapter].push_back(&f);
    }
    for (const auto& [chapter, list] : chapters) {
        double sum = 0;
        double low = 101;
        double high = -1;
        double three = 0;
        int starLevels = 0;
        int lowest = 0;
        for (const LevelFigures* f : list) {
            sum += f->winRate;
            if (f->winRate < low) {
                low = f->winRate;
                lowest = f->level;
            }
            high = std::max(high, f->winRate);
            if (!f->boss) {
                three += f->starShare[2];
                ++starLevels;
            }
        }
        char line[256];
        std::snprintf(line, sizeof line,
                      "chapter %d: %zu levels, won %.1f %% on average (lowest %.1f %% on level %d, highest "
                      "%.1f %%), three stars on %.1f %% of wins\n",
                      chapter, list.size(), sum / static_cast<double>(list.size()), low, lowest, high,
                      starLevels > 0 ? three / starLevels : 0.0);
        out += line;
    }
    const std::size_t unplayed = static_cast<std::size_t>(
        std::count_if(_games.begin(), _games.end(), [](const GameOutcome& g) { return !g.played; }));
    if (unplayed > 0) {
        out += std::to_string(unplayed) + " games were not played to their end and are not counted\n";
    }
    const std::vector<std::string> broken = brokenRules();
    for (const std::string& rule : broken) {
        out += "rule broken: " + rule + "\n";
    }
    out += broken.empty() ? "every level keeps the rules of the difficulty curve\n"
                          : std::to_string(broken.size()) + " rules broken\n";
    return out;
}

} // namespace playtest
