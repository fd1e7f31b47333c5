/*
 * Reads the level sources, checks levels against the board and goal rules, and writes them as one
 * JSON file. bakeLevels() and designLevels() both load through LevelSource::readFolder, and both
 * give up the whole set when it fails; the first reports the problems, the second returns an empty
 * list. levelJson() formats whatever it is given without checking it, so levels have to be
 * validated before they reach it. levelProblem() holds those rules and describes the first one
 * broken.
 */
#include "tools/bake/LevelBaker.h"

#include "game/data/BlockKinds.h"
#include "game/data/Campaign.h"
#include "game/data/GoalKinds.h"
#include "game/data/PieceKinds.h"
#include "tools/bake/JsonWriter.h"
#include "tools/bake/LevelSource.h"
#include "tools/bake/TextFile.h"

#include <cstdio>
#include <set>

namespace bake {

namespace {

// The message in levelProblem() spells out 1..9 itself, so it must change together with this
// limit.
constexpr int kMaxSide = 9;

} // namespace

// The level's source file and line are left out of the JSON; they serve only to locate a level's
// source.
std::string levelJson(const std::vector<Level>& levels) {
    JsonWriter out;
    out.beginObject();
    out.key("scenes");
    out.beginArray();
    for (const Level& level : levels) {
        out.beginObject();
        out.key("name");
        out.value(level.name);
        out.key("id");
        out.value(level.id);
        out.key("row");
        out.value(level.row);
        out.key("col");
        out.value(level.col);
        out.key("colorType");
        out.value(level.colorType);
        out.key("isboss");
        out.value(level.isBoss);
        out.key("stepNum");
        out.value(level.stepNum);
        out.key("zhenxing");
        out.beginArray();
        // Rows go out in stored order, so the first array is the bottom row of the board.
        for (const auto& row : level.zhenxing) {
            out.beginArray(true);
            for (int code : row) {
                out.value(code);
            }
            out.endArray();
        }
        out.endArray();
        out.key("taskdata");
        out.beginArray(true);
        // All four slots are written, unused ones included, so a level with one goal still gives
        // four pairs.
        for (const auto& goal : level.taskdata) {
            out.beginArray(true);
            out.value(goal[0]);
            out.value(goal[1]);
            out.endArray();
        }
        out.endArray();
        out.key("starNumdata");
        out.beginArray(true);
        for (int score : level.starNumdata) {
            out.value(score);
        }
        out.endArray();
        // The key appears only for levels that have worn pieces.
        if (!level.worn.empty()) {
            out.key("worn");
            out.beginArray();
            for (const auto& piece : level.worn) {
                out.beginArray(true);
                for (int value : piece) {
                    out.value(value);
                }
                out.endArray();
            }
            out.endArray();
        }
        out.endObject();
    }
    out.endArray();
    out.endObject();
    return out.text();
}

// Stops at the first broken rule, and the order matters: the grid's dimensions and cell codes are
// checked before later steps index the grid or look up its kinds.
std::string levelProblem(const Level& level) {
    if (level.row < 1 || level.row > kMaxSide || level.col < 1 || level.col > kMaxSide) {
        return "board of " + std::to_string(level.row) + " x " + std::to_string(level.col) +
               " is not 1..9 a side";
    }
    if (static_cast<int>(level.zhenxing.size()) != level.row) {
        return "zhenxing has " + std::to_string(level.zhenxing.size()) + " rows, not row";
    }
    int soil = 0, stars = 0, pieces = 0;
    for (const auto& cells : level.zhenxing) {
        if (static_cast<int>(cells.size()) != level.col) {
            return "a zhenxing row does not hold col cells";
        }
        for (int code : cells) {
            // This has to come before the blockKind() lookups below, which take the code as a
            // valid kind.
            if (!isBlockKind(code)) {
                return "cell code " + std::to_string(code) + " is not 0.." +
                       std::to_string(BLOCK_KIND_COUNT - 1);
            }
            // The tallies overlap: one cell can count both as soil and as a starting piece.
            soil += blockKind(code).soil ? 1 : 0;
            stars += code == STAR ? 1 : 0;
            pieces += blockKind(code).noFirstPiece ? 0 : 1;
        }
    }
    if (pieces < 9) {
        return "fewer than nine cells start with a piece";
    }
    int colourGoals = 0, threeHitGoals = 0, goals = 0;
    std::set<int> colours;
    for (const auto& goal : level.taskdata) {
        const int kind = goal[0], need = goal[1];
        // A slot with kind 0 or less is empty. It is skipped wherever it stands, so gaps between
        // goals are allowed.
        if (kind <= 0) {
            continue;
        }
        ++goals;
        if (kind > LAST_GOAL_KIND) {
            return "goal kind " + std::to_string(kind) + " is not 1.." + std::to_string(LAST_GOAL_KIND);
        }
        if (need < 1) {
            return "goal of kind " + std::to_string(kind) + " needs fewer than one";
        }
        if (isColourGoal(kind)) {
            ++colourGoals;
            // Only colour goals are checked for repeats; insert() reports false when the kind is
            // already in the set.
            if (!colours.insert(kind).second) {
                return "colour goal " + std::to_string(kind) + " appears twice";
            }
        }
        threeHitGoals += kind == THREE_HIT_GOAL ? 1 : 0;
        // A goal may ask for every soil cell on the board, but not for one more.
        if (kind == SOIL_GOAL && need > soil) {
            return "soil goal needs " + std::to_string(need) + " of " + std::to_string(soil) + " soil cells";
        }
        if (kind == STAR_GOAL && need > stars) {
            return "star goal needs " + std::to_string(need) + " of " + std::to_string(stars) +
                   " star blocks";
        }
    }
    // Each colour goal needs its own dealt colour and a three-hit goal needs one more. Two colour
    // goals with one three-hit goal need a colorType of at least 3 and allow up to COLOUR_COUNT +
    // 1.
    if (level.colorType < colourGoals + threeHitGoals || level.colorType > COLOUR_COUNT + threeHitGoals) {
        return "colorType " + std::to_string(level.colorType) + " does not fit its goals";
    }
    if (level.colorType < 3) {
        return "colorType below 3 leaves the board endlessly matching";
    }
    if (level.id == 0 && level.colorType < 4) {
        return "the first level deals fewer than four colours";
    }
    // A level must be either a boss level or have goals, never both or neither. With isBoss false
    // and no goals, false != true reports the problem.
    if (level.isBoss != (goals == 0)) {
        return level.isBoss ? "a boss level has goals" : "a level without a boss has no goals";
    }
    if (level.stepNum < 1) {
        return "no moves";
    }
    for (std::size_t i = 0; i < level.worn.size(); ++i) {
        const int row = level.worn[i][0], col = level.worn[i][1], hits = level.worn[i][2];
        const std::string where =
            "the worn piece at row " + std::to_string(row) + " column " + std::to_string(col);
        if (threeHitGoals == 0) {
            return where + " stands on a level without a three-hit goal, which deals no piece to match it";
        }
        // Worn positions count from 0, so on a board of 5 rows the last valid row is 4. This check
        // must precede the zhenxing lookup below.
        if (row < 0 || row >= level.row || col < 0 || col >= level.col) {
            return where + " is off the board";
        }
        if (hits < 0 || hits > 2) {
            return where + " has " + std::to_string(hits) + " hits left, not 0 to 2";
        }
        if (blockKind(level.zhenxing[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)])
                .noFirstPiece) {
            return where + " stands on a cell that starts without a piece";
        }
        // Compares with the earlier entries by position alone, so (2, 3, 1) and (2, 3, 2) clash
        // although their hits differ.
        for (std::size_t j = 0; j < i; ++j) {
            if (level.worn[j][0] == row && level.worn[j][1] == col) {
                return where + " is given twice";
            }
        }
    }
    // Neighbouring scores may be equal: 0, 0, 1 passes, while 500, 400, 600 fails.
    if (level.starNumdata[2] < 1 || level.starNumdata[0] > level.starNumdata[1] ||
        level.starNumdata[1] > level.starNumdata[2]) {
        return "star scores are not rising up to a third above 0";
    }
    return "";
}

// Drops the problem texts, so a caller sees a failure only as an empty list. Levels read before
// the failure are not returned.
std::vector<Level> designLevels() {
    std::vector<Level> levels;
    std::vector<std::string> problems;
    return LevelSource::readFolder(ORCHARD_LEVEL_SOURCES, LEVEL_COUNT, levels, problems)
               ? levels
               : std::vector<Level>{};
}

bool bakeLevels(const std::string& root) {
    std::vector<Level> levels;
    std::vector<std::string> problems;
    // Returning here keeps data.json from being written unless the whole folder was read without a
    // problem.
    if (!LevelSource::readFolder(ORCHARD_LEVEL_SOURCES, LEVEL_COUNT, levels, problems)) {
        for (const std::string& problem : problems) {
            std::fprintf(stderr, "bake: %s\n", problem.c_str());
        }
        return false;
    }
    return writeTextFile(root + "/data.json", levelJson(levels));
}

} // namespace bake
