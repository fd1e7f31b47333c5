#include "game/data/readJson.h"

#include "game/data/BlockKinds.h"
#include "game/data/GoalKinds.h"
#include "game/data/PieceKinds.h"
#include "game/data/Scenes.h"
#include "engine/base/FileUtils.h"
#include "engine/base/JsonParser.h"
#include "engine/base/Log.h"

#include "rapidjson/document.h"

#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// The board is centred on the 540 x 960 screen with 58-unit cells: 9 columns fill its width, and 9
// rows the room between the level's panel at the top and its prop bar at the bottom (a taller board
// would lie under both, with pieces no finger can reach).
constexpr int SCREEN_WIDTH = 540;
constexpr int CELL_SIDE = 58;
constexpr int MAX_BOARD_ROWS = 9;
constexpr int MAX_BOARD_COLS = SCREEN_WIDTH / CELL_SIDE;
// Fewer colours than three keep lining up by themselves: the board never stops clearing.
constexpr int MIN_COLOURS = 3;
// The level computes its full score scale as stars[2] * 100 / 80 in int.
constexpr int MAX_STAR_SCORE = std::numeric_limits<int>::max() / 100;
constexpr int POOL_COLOURS = COLOUR_COUNT;
// A worn three-hit piece starts with none, one or two of its three hits left.
constexpr int MAX_WORN_HITS = 2;
// The first level's lesson deals colours 0 to 3.
constexpr int FIRST_LEVEL_COLOURS = 4;

// A level object's values, checked in full before a record is made from them.
struct LevelValues {
    std::string name;
    int id = 0;
    int row = 0;
    int col = 0;
    int colorType = 0;
    bool hasIsBoss = false;
    bool isBoss = false;
    bool hasStepNum = false;
    int stepNum = 0;
    const rapidjson::Value* zhenxing = nullptr;
    const rapidjson::Value* taskdata = nullptr;
    const rapidjson::Value* starNumdata = nullptr;
    const rapidjson::Value* worn = nullptr;
};

std::string quoted(const char* key) {
    return std::string("\"") + key + "\"";
}

// "1 row", "2 rows".
std::string counted(std::size_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// Takes a required integer; "" when it is there and an integer, else what is wrong with it.
std::string takeInt(const rapidjson::Value& level, const char* key, int& out) {
    auto it = level.FindMember(key);
    if (it == level.MemberEnd())
        return quoted(key) + " is missing";
    if (!it->value.IsInt())
        return quoted(key) + " is not an integer";
    out = it->value.GetInt();
    return "";
}

// An array of at least count integers: "" when it is, else what is wrong with it (described as what).
std::string checkIntArray(const rapidjson::Value& array, rapidjson::SizeType count, const std::string& what) {
    if (!array.IsArray())
        return what + " is not an array";
    if (array.Size() < count)
        return what + " has " + counted(array.Size(), "value") + ", needs " + std::to_string(count);
    for (rapidjson::SizeType i = 0; i < count; ++i)
        if (!array[i].IsInt())
            return what + " value " + std::to_string(i) + " is not an integer";
    return "";
}

std::string checkZhenxing(const rapidjson::Value& grid, int row, int col) {
    if (!grid.IsArray())
        return "\"zhenxing\" is not an array";
    auto rows = static_cast<rapidjson::SizeType>(row);
    auto cols = static_cast<rapidjson::SizeType>(col);
    if (grid.Size() < rows)
        return "\"zhenxing\" has " + counted(grid.Size(), "row") + ", needs " + std::to_string(row);
    for (rapidjson::SizeType r = 0; r < rows; ++r) {
        std::string problem = checkIntArray(grid[r], cols, "\"zhenxing\" row " + std::to_string(r));
        if (!problem.empty())
            return problem;
        for (rapidjson::SizeType c = 0; c < cols; ++c) {
            int code = grid[r][c].GetInt();
            if (!isBlockKind(code))
                return "\"zhenxing\" row " + std::to_string(r) + " column " + std::to_string(c) + " is " +
                       std::to_string(code) + ", cell codes run 0 to " + std::to_string(BLOCK_KIND_COUNT - 1);
        }
    }
    return "";
}

std::string checkTaskdata(const rapidjson::Value& table) {
    if (!table.IsArray())
        return "\"taskdata\" is not an array";
    if (table.Size() < GOAL_SLOTS)
        return "\"taskdata\" has " + counted(table.Size(), "goal slot") + ", needs 4";
    for (rapidjson::SizeType i = 0; i < GOAL_SLOTS; ++i) {
        std::string slot = "\"taskdata\" slot " + std::to_string(i);
        std::string problem = checkIntArray(table[i], 2, slot);
        if (!problem.empty())
            return problem;
        int kind = table[i][0].GetInt();
        int need = table[i][1].GetInt();
        if (kind <= 0)
            continue;
        // Each kind has its own goal icon; there is none past the last kind.
        if (kind > LAST_GOAL_KIND)
            return slot + " has kind " + std::to_string(kind) + ", goal kinds run 1 to " +
                   std::to_string(LAST_GOAL_KIND);
        // A goal of 0 would be met before the first move, a negative one never.
        if (need < 1)
            return slot + " needs " + std::to_string(need) + ", a goal needs 1 or more";
    }
    return "";
}

// "worn", when present: [row, column, hits left] triples for three-hit pieces that start worn, each
// on a cell that starts with a piece, on a level whose goals deal three-hit pieces to match them with.
std::string checkWorn(const LevelValues& level, const rapidjson::Value& worn) {
    if (!worn.IsArray())
        return "\"worn\" is not an array";
    bool threeHitGoal = false;
    if (level.taskdata) {
        for (rapidjson::SizeType i = 0; i < GOAL_SLOTS; ++i)
            threeHitGoal = threeHitGoal || (*level.taskdata)[i][0].GetInt() == THREE_HIT_GOAL;
    }
    if (worn.Size() > 0 && !threeHitGoal)
        return "\"worn\" gives worn three-hit pieces, but no goal of kind 6 deals three-hit pieces";
    for (rapidjson::SizeType i = 0; i < worn.Size(); ++i) {
        std::string entry = "\"worn\" entry " + std::to_string(i);
        std::string problem = checkIntArray(worn[i], 3, entry);
        if (!problem.empty())
            return problem;
        const int row = worn[i][0].GetInt(), col = worn[i][1].GetInt(), hits = worn[i][2].GetInt();
        if (row < 0 || row >= level.row || col < 0 || col >= level.col)
            return entry + " is at row " + std::to_string(row) + " column " + std::to_string(col) +
                   ", off the board";
        if (hits < 0 || hits > MAX_WORN_HITS)
            return entry + " has " + std::to_string(hits) + " hits left, a worn piece has 0 to 2";
        const int code = level.zhenxing ? (*level.zhenxing)[static_cast<rapidjson::SizeType>(row)]
                                                           [static_cast<rapidjson::SizeType>(col)]
                                                               .GetInt()
                                        : 1;
        if (blockKind(code).noFirstPiece)
            return entry + " is on a cell of code " + std::to_string(code) + ", which starts without a piece";
    }
    return "";
}

// The data-model checks: "" when the object can become a record, else the first problem found.
std::string checkFormat(const rapidjson::Value& level, LevelValues& out) {
    if (!level.IsObject())
        return "the level is not an object";
    auto name = level.FindMember("name");
    if (name == level.MemberEnd())
        return "\"name\" is missing";
    if (!name->value.IsString())
        return "\"name\" is not a string";
    out.name.assign(name->value.GetString(), name->value.GetStringLength());

    std::string problem;
    if (!(problem = takeInt(level, "id", out.id)).empty() ||
        !(problem = takeInt(level, "row", out.row)).empty() ||
        !(problem = takeInt(level, "col", out.col)).empty() ||
        !(problem = takeInt(level, "colorType", out.colorType)).empty())
        return problem;
    if (out.row < 1)
        return "\"row\" is " + std::to_string(out.row) + ", needs 1 or more";
    if (out.col < 1)
        return "\"col\" is " + std::to_string(out.col) + ", needs 1 or more";

    auto isboss = level.FindMember("isboss");
    if (isboss != level.MemberEnd()) {
        if (!isboss->value.IsBool())
            return "\"isboss\" is not true or false";
        out.hasIsBoss = true;
        out.isBoss = isboss->value.GetBool();
    }
    auto stepNum = level.FindMember("stepNum");
    if (stepNum != level.MemberEnd()) {
        if (!stepNum->value.IsInt())
            return "\"stepNum\" is not an integer";
        out.hasStepNum = true;
        out.stepNum = stepNum->value.GetInt();
        // Moves below zero never run out: the level could be neither played nor lost.
        if (out.stepNum < 0)
            return "\"stepNum\" is " + std::to_string(out.stepNum) + ", moves run from 0";
    }
    // The board limits are checked before the grid so that a huge row count is refused cheaply.
    if (out.row > MAX_BOARD_ROWS)
        return "\"row\" is " + std::to_string(out.row) + ", a board has at most " +
               std::to_string(MAX_BOARD_ROWS) + " rows to fit the screen";
    if (out.col > MAX_BOARD_COLS)
        return "\"col\" is " + std::to_string(out.col) + ", a board has at most " +
               std::to_string(MAX_BOARD_COLS) + " columns to fit the screen";
    auto zhenxing = level.FindMember("zhenxing");
    if (zhenxing != level.MemberEnd()) {
        if (!(problem = checkZhenxing(zhenxing->value, out.row, out.col)).empty())
            return problem;
        out.zhenxing = &zhenxing->value;
    }
    auto taskdata = level.FindMember("taskdata");
    if (taskdata != level.MemberEnd()) {
        if (!(problem = checkTaskdata(taskdata->value)).empty())
            return problem;
        out.taskdata = &taskdata->value;
    }
    auto starNumdata = level.FindMember("starNumdata");
    if (starNumdata != level.MemberEnd()) {
        if (!(problem = checkIntArray(starNumdata->value, 3, "\"starNumdata\"")).empty())
            return problem;
        for (rapidjson::SizeType i = 0; i < 3; ++i) {
            const int stars = starNumdata->value[i].GetInt();
            if (stars < 0 || stars > MAX_STAR_SCORE)
                return "\"starNumdata\" value " + std::to_string(i) + " is " + std::to_string(stars) +
                       ", star scores run 0 to " + std::to_string(MAX_STAR_SCORE);
        }
        out.starNumdata = &starNumdata->value;
    }
    auto worn = level.FindMember("worn");
    if (worn != level.MemberEnd()) {
        if (!(problem = checkWorn(out, worn->value)).empty())
            return problem;
        out.worn = &worn->value;
    }
    return "";
}

// The colour limits of the board set-up: the goals' colours come first, the rest is drawn from the
// pool of five, so too few colours overrun the colour list and too many empty the pool.
std::string checkColours(const LevelValues& level) {
    bool colourTaken[POOL_COLOURS + 1] = {};
    int fixedColours = 0;
    int threeHitGoals = 0;
    if (level.taskdata) {
        for (rapidjson::SizeType i = 0; i < GOAL_SLOTS; ++i) {
            int kind = (*level.taskdata)[i][0].GetInt();
            if (isColourGoal(kind)) {
                if (colourTaken[kind])
                    return "\"taskdata\" gives the colour goal of kind " + std::to_string(kind) + " twice";
                colourTaken[kind] = true;
                ++fixedColours;
            } else if (kind == THREE_HIT_GOAL) {
                ++fixedColours;
                ++threeHitGoals;
            }
        }
    }
    std::string colorType = "\"colorType\" is " + std::to_string(level.colorType);
    if (level.colorType < fixedColours)
        return colorType + ", its goals need " + std::to_string(fixedColours) + " colours";
    if (level.colorType < MIN_COLOURS)
        return colorType + ", a board needs 3 colours or more, or it never stops matching";
    if (level.colorType > POOL_COLOURS + threeHitGoals)
        return colorType + ", at most " + std::to_string(POOL_COLOURS + threeHitGoals) +
               " colours can be dealt";
    if (level.id == 0 && level.colorType < FIRST_LEVEL_COLOURS)
        return colorType + ", the first level needs 4 colours or more";
    return "";
}

Scenes* makeRecord(const LevelValues& level) {
    Scenes* scenes = Scenes::creatScenes(level.name, level.id, level.row, level.col, level.colorType);
    if (level.hasIsBoss)
        scenes->setIsBoss(level.isBoss);
    if (level.hasStepNum)
        scenes->setStepNum(level.stepNum);
    if (level.zhenxing) {
        int** grid = new int*[static_cast<std::size_t>(level.row)];
        for (int r = 0; r < level.row; ++r) {
            grid[r] = new int[static_cast<std::size_t>(level.col)];
            const rapidjson::Value& line = (*level.zhenxing)[static_cast<rapidjson::SizeType>(r)];
            for (int c = 0; c < level.col; ++c)
                grid[r][c] = line[static_cast<rapidjson::SizeType>(c)].GetInt();
        }
        scenes->setZhenXing(grid);
    }
    if (level.taskdata) {
        int** goals = new int*[GOAL_SLOTS];
        for (rapidjson::SizeType i = 0; i < GOAL_SLOTS; ++i)
            goals[i] = new int[2]{(*level.taskdata)[i][0].GetInt(), (*level.taskdata)[i][1].GetInt()};
        scenes->setTaskData(goals);
    }
    if (level.starNumdata) {
        const rapidjson::Value& stars = *level.starNumdata;
        scenes->setStarNum(new int[3]{stars[0].GetInt(), stars[1].GetInt(), stars[2].GetInt()});
    }
    if (level.worn) {
        std::vector<WornPiece> worn;
        for (const rapidjson::Value& piece : level.worn->GetArray())
            worn.push_back(WornPiece{piece[0].GetInt(), piece[1].GetInt(), piece[2].GetInt()});
        scenes->setWorn(std::move(worn));
    }
    return scenes;
}

std::string describeId(const rapidjson::Value& level) {
    if (level.IsObject()) {
        auto id = level.FindMember("id");
        if (id != level.MemberEnd() && id->value.IsInt())
            return "id " + std::to_string(id->value.GetInt());
    }
    return "no id";
}

} // namespace

void readJson::readandCreat(const std::string& path) {
    if (!Scenes::scenelist.empty())
        return;
    std::string contents;
    std::string whyUnread;
    if (!engine::FileUtils::getInstance().getContents(path, contents, whyUnread)) {
        engine::Log::message(path + ": the level file cannot be read (" + whyUnread + ")");
        return;
    }
    if (contents.empty() || contents[0] == '\0') {
        engine::Log::message(path + ": the level file is empty");
        return;
    }

    rapidjson::Document document;
    std::string parseProblem;
    if (!engine::JsonParser::parse(contents, document, parseProblem, "not valid JSON")) {
        engine::Log::message(path + ": " + parseProblem);
        return;
    }
    if (!document.IsObject()) {
        engine::Log::message(path + ": the top level is not an object");
        return;
    }
    auto scenes = document.FindMember("scenes");
    if (scenes == document.MemberEnd() || !scenes->value.IsArray()) {
        engine::Log::message(path + ": there is no \"scenes\" array");
        return;
    }

    const rapidjson::Value& levels = scenes->value;
    for (rapidjson::SizeType i = 0; i < levels.Size(); ++i) {
        LevelValues values;
        std::string problem = checkFormat(levels[i], values);
        if (problem.empty())
            problem = checkColours(values);
        if (!problem.empty()) {
            engine::Log::message(path + ": level object " + std::to_string(i) + " (" + describeId(levels[i]) +
                                 ") left out: " + problem);
            continue;
        }
        // The list takes over the reference that the new record starts with.
        Scenes::scenelist.push_back(makeRecord(values));
    }
}

Scenes* readJson::getScenes(int id) {
    for (Scenes* scenes : Scenes::scenelist)
        if (scenes && scenes->getId() == id)
            return scenes;
    return nullptr;
}
