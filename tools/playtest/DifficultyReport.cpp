/*
 * Turns single game outcomes into figures per level and judges those against the rules of the
 * difficulty curve. Outcomes are only collected at first; figures() groups the played ones by
 * level on each call, and brokenRules(), writeLevels() and summary() all start from its result, so
 * they agree as long as no outcome is added between them. writeGames() instead lists the raw
 * outcomes, unplayed ones included. The skill setting decides how many rules apply, and the level
 * facts feed the rules on move counts and on newly introduced elements.
 */
#include "tools/playtest/DifficultyReport.h"

#include "game/data/GoalKinds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace playtest {

namespace {

constexpr int kLevelsPerChapter = 15;

// The pattern must take exactly one double. Results longer than 63 characters are cut off, which
// the short patterns used here do not reach.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Counts how often a goal kind was set and how often it was met, over won and lost games alike.
struct GoalTally {
    int games = 0;
    int met = 0;
};

// Expects games of this one level only, with levels counted from 1: level 15 is the boss of
// chapter 1 and level 16 opens chapter 2. Time and goals are averaged over all games, while moves
// left, score and stars are averaged over wins alone. Without wins those figures keep their
// initial values.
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
        // Goals are tallied before lost games are skipped, since it is the lost games that show
        // which goal holds players up.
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
        // Index 0 collects wins without a star. They count in f.wins but in none of the three
        // shares, so the shares may add up to less than 100.
        ++stars[std::clamp(g->stars, 0, 3)];
    }
    if (f.games > 0) {
        f.winRate = 100.0 * f.wins / f.games;
        f.secondsMean = seconds / f.games;
    }
    if (f.wins > 0) {
        f.movesLeftMean = moves / f.wins;
        // The standard deviation, from the mean of the squares less the square of the mean: 2 and
        // 6 moves left give 40 / 2 - 4 * 4 = 4, so a spread of 2. Rounding can bring the
        // difference just below zero when all values are equal, and the max keeps sqrt from
        // returning NaN.
        f.movesLeftSpread =
            std::sqrt(std::max(0.0, movesSquared / f.wins - f.movesLeftMean * f.movesLeftMean));
        f.scorePercentMean = score / f.wins;
        for (int s = 0; s < 3; ++s) {
            f.starShare[s] = 100.0 * stars[s + 1] / f.wins;
        }
    }
    // Starts above any possible percentage, so the first goal replaces it. A tally exists only
    // once a game was counted in it, so the division never meets zero.
    double least = 101;
    for (const auto& [kind, tally] : goals) {
        least = std::min(least, 100.0 * tally.met / tally.games);
    }
    for (const auto& [kind, tally] : goals) {
        const double share = 100.0 * tally.met / tally.games;
        // Goals that tie for the lowest share are all listed, in order of kind. They are joined by
        // spaces because writeLevels prints this text unquoted as a CSV field, where a comma would
        // start a new column.
        if (share <= least + 1e-9) {
            f.leastMetGoals += (f.leastMetGoals.empty() ? "" : " ") + DifficultyReport::goalName(kind) + " " +
                               format("%.0f%%", share);
        }
    }
    return f;
}

} // namespace

// Outcomes may arrive in any order of levels, as the grouping happens later.
void DifficultyReport::add(const GameOutcome& outcome) {
    _games.push_back(outcome);
}

std::string DifficultyReport::goalName(int kind) {
    // The leading :: reaches the free function; without it this method would call itself. A kind
    // it has no name for is shown by number, such as "kind42".
    const char* name = ::goalName(kind);
    return name ? name : "kind" + std::to_string(kind);
}

std::vector<LevelFigures> DifficultyReport::figures() const {
    // The map yields the levels in ascending order, which brokenRules needs to compare neighbours.
    // The pointers lead into _games and are used only within this call, so they must not be kept
    // past a later add(). A level with unplayed games only gets no figures at all.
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

// Returns one sentence per broken rule. Below full skill only the win rate floors apply: 90 % for
// level 1, 5 % for each level, and 50 % for later levels that introduce something. Pacing, star
// shares, steps between levels and boss rank are judged at full skill alone.
std::vector<std::string> DifficultyReport::brokenRules() const {
    const std::vector<LevelFigures> levels = figures();
    std::vector<std::string> broken;
    auto name = [](int level) { return "level " + std::to_string(level); };
    const bool full = _skill >= kFullSkill;
    double lastChapter = 0;
    int lastChapterLevels = 0;
    std::map<int, std::pair<double, double>> chapterStars; // three-star wins, wins
    std::map<int, std::vector<const LevelFigures*>> chapters;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelFigures& f = levels[i];
        // These pointers stay valid because levels is const and does not grow.
        chapters[f.chapter].push_back(&f);
        if (f.level == 1 && f.winRate < 90) {
            broken.push_back(name(1) + " is won " + format("%.1f %%", f.winRate) +
                             " of the time, under 90 %");
        }
        if (f.winRate < 5) {
            broken.push_back(name(f.level) + " is won " + format("%.1f %%", f.winRate) +
                             " of the time, under 5 %");
        }
        const auto facts = _levels.find(f.level);
        if (!full) {
            if (facts != _levels.end() && f.level > 1 && !facts->second.introduces.empty() &&
                f.winRate < 50) {
                broken.push_back(name(f.level) + ", the first with " + facts->second.introduces +
                                 ", is won " + format("%.1f %%", f.winRate) + " of the time, under 50 %");
            }
            // Skips the full-skill rules for this level; the return after the loop skips those on
            // whole chapters.
            continue;
        }
        if (facts != _levels.end() && (facts->second.moves < 8 || facts->second.moves > 40)) {
            broken.push_back(name(f.level) + " gives " + std::to_string(facts->second.moves) +
                             " moves, outside 8 to 40");
        }
        if (f.secondsMean > 90) {
            broken.push_back(name(f.level) + " takes " + format("%.1f", f.secondsMean) +
                             " s of game time on average, more than 90 s");
        }
        if (f.chapter == 5) {
            lastChapter += f.winRate;
            ++lastChapterLevels;
        }
        if (!f.boss) {
            // Turns the share back into a number of wins, 25 % of 40 wins being 10, so that a
            // chapter's share weighs each win equally and not each level. Bosses are left out.
            chapterStars[f.chapter].first += f.starShare[2] * f.wins / 100;
            chapterStars[f.chapter].second += f.wins;
        }
        // Only levels with consecutive numbers are compared, since a level without played games
        // leaves a gap in the list.
        if (i > 0 && levels[i - 1].level == f.level - 1) {
            const LevelFigures& before = levels[i - 1];
            const double step = f.winRate - before.winRate;
            // A boss is meant to be hard, so relief after it is allowed: 30 % on the boss and 55 %
            // on the next level passes, while a drop from 60 % to 35 % is reported even after a
            // boss.
            const bool easierAfterBoss = before.boss && step > 0;
            if (std::fabs(step) > 20 && !easierAfterBoss) {
                broken.push_back(name(before.level) + " to " + name(f.level) + " steps " +
                                 format("%+.1f", step) + " points in win rate, more than 20");
            }
        }
    }
    if (!full) {
        return broken;
    }
    for (const auto& [chapter, stars] : chapterStars) {
        const double share = stars.second > 0 ? 100 * stars.first / stars.second : 0;
        // A chapter without a win outside its boss has no share to judge and is passed over.
        if (stars.second > 0 && (share < 15 || share > 40)) {
            broken.push_back("chapter " + std::to_string(chapter) + " gives three stars on " +
                             format("%.1f %%", share) + " of its wins, outside 15 to 40 %");
        }
    }
    // Each boss among the three hardest of its chapter: fewer than three levels of it are harder.
    for (const auto& [chapter, list] : chapters) {
        for (const LevelFigures* boss : list) {
            if (!boss->boss) {
                continue;
            }
            // The comparison is strict, so levels tied with the boss, and the boss itself, do not
            // count as harder. With the boss at 40 % and others at 30, 35 and 38 %, the count is 3
            // and the rule is broken.
            const auto harder = std::count_if(list.begin(), list.end(), [boss](const LevelFigures* f) {
                return f->winRate < boss->winRate;
            });
            if (harder >= 3) {
                broken.push_back("the boss of " + name(boss->level) + " is won " +
                                 format("%.1f %%", boss->winRate) + ", easier than " +
                                 std::to_string(harder) +
                                 " levels of its chapter; it should be among the three hardest");
            }
        }
    }
    // Judged only when all 15 levels of chapter 5 have figures, as a partial run would give a
    // misleading mean. Each level weighs the same, however many games it had.
    if (lastChapterLevels == kLevelsPerChapter) {
        const double mean = lastChapter / lastChapterLevels;
        if (mean < 25 || mean > 40) {
            broken.push_back("the last chapter is won " + format("%.1f %%", mean) +
                             " of the time on average, outside 25 to 40 %");
        }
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
        // The order of the values must match the header line above.
        std::fprintf(file, "%d,%d,%d,%d,%.1f,%.2f,%.2f,%.1f,%.1f,%.1f,%.1f,%.1f,%s\n", f.level, f.chapter,
                     f.boss ? 1 : 0, f.games, f.winRate, f.movesLeftMean, f.movesLeftSpread,
                     f.scorePercentMean, f.starShare[0], f.starShare[1], f.starShare[2], f.secondsMean,
                     f.leastMetGoals.c_str());
    }
    // Output is buffered, so a full disk may show up only when fclose writes out the rest.
    if (std::fclose(file) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Writes one line per outcome in the order they were added, with the seed to identify the game.
// Score, stars and moves left are written as 0 for lost and unplayed games, so the result column
// must be read before them.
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
        // The starting values lie outside 0 to 100, so the first level replaces both. On a tie the
        // lower level number is kept.
        double low = 101;
        double high = -1;
        double three = 0;
        double wins = 0;
        double seconds = 0;
        int lowest = 0;
        for (const LevelFigures* f : list) {
            sum += f->winRate;
            seconds = std::max(seconds, f->secondsMean);
            if (f->winRate < low) {
                low = f->winRate;
                lowest = f->level;
            }
            high = std::max(high, f->winRate);
            // Bosses are left out of the star share, as in brokenRules, so that both report the
            // same percentage.
            if (!f->boss) {
                three += f->starShare[2] * f->wins / 100;
                wins += f->wins;
            }
        }
        char line[256];
        std::snprintf(line, sizeof line,
                      "chapter %d: %zu levels, won %.1f %% on average (lowest %.1f %% on level %d, highest "
                      "%.1f %%), three stars on %.1f %% of wins, longest level %.1f s\n",
                      chapter, list.size(), sum / static_cast<double>(list.size()), low, lowest, high,
                      wins > 0 ? 100 * three / wins : 0.0, seconds);
        out += line;
    }
    const std::size_t unplayed = static_cast<std::size_t>(
        std::count_if(_games.begin(), _games.end(), [](const GameOutcome& g) { return !g.played; }));
    // Mentioned so a reader can tell when the figures rest on fewer games than were added.
    if (unplayed > 0) {
        out += std::to_string(unplayed) + " games were not played to their end and are not counted\n";
    }
    // The closing line speaks only for the rules that brokenRules applies at the current skill.
    const std::vector<std::string> broken = brokenRules();
    for (const std::string& rule : broken) {
        out += "rule broken: " + rule + "\n";
    }
    out += broken.empty() ? "every level keeps the rules of the difficulty curve\n"
                          : std::to_string(broken.size()) + " rules broken\n";
    return out;
}

} // namespace playtest
