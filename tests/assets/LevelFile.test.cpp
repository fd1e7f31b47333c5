/*
 * Checks the level records in data.json. The fixture parses the file afresh for each test, so a
 * test body runs only when "scenes" is an array. The tests go from the ids, through the shape of
 * each record, to limits on boards, goals and chapters, and end with the one level whose layout is
 * fixed. The shape test checks that keys are present and of the right type; the tests after it
 * read the same keys without checking.
 */
#include "tests/assets/AssetFolder.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

class LevelFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so scenes() is not reached
        // with a document that failed to load.
        ASSERT_TRUE(AssetFolder::readJson("data.json", _document, why)) << why;
        // HasMember comes first because operator[] on a missing name trips a RapidJSON assertion.
        ASSERT_TRUE(_document.IsObject() && _document.HasMember("scenes") && _document["scenes"].IsArray())
            << "data.json: no \"scenes\" array";
    }

    const rapidjson::Value& scenes() const { return _document["scenes"]; }

    rapidjson::Document _document;
};

// Cell codes that count towards a goal of kind 7. The limits test compares that goal's need with
// the number of these cells, so a soil code left out here makes a goal look too large for its
// board.
bool isSoilKind(int code) {
    return code == 2 || code == 7 || code == 9 || code == 11 || code == 12;
}

TEST_F(LevelFileTest, HoldsSeventyFiveLevelsWithIdsZeroTo74) {
    // Fatal, so the set is not empty when its ends are dereferenced below.
    ASSERT_EQ(scenes().Size(), 75u);
    std::set<int> ids;
    for (const rapidjson::Value& level : scenes().GetArray()) {
        ASSERT_TRUE(level.HasMember("id") && level["id"].IsInt());
        EXPECT_TRUE(ids.insert(level["id"].GetInt()).second) << "id " << level["id"].GetInt() << " twice";
    }
    // Seventy-five distinct ids between 0 and 74 leave no gap, so checking the two ends proves the
    // whole run.
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), 74);
}

TEST_F(LevelFileTest, EveryLevelHasEveryKeyWithItsType) {
    for (const rapidjson::Value& level : scenes().GetArray()) {
        const std::string where = "data.json: level " + std::to_string(level["id"].GetInt());
        ASSERT_TRUE(level.HasMember("name") && level["name"].IsString()) << where << ": name";
        for (const char* key : {"id", "row", "col", "colorType", "stepNum"}) {
            ASSERT_TRUE(level.HasMember(key) && level[key].IsInt()) << where << ": " << key;
        }
        ASSERT_TRUE(level.HasMember("isboss") && level["isboss"].IsBool()) << where << ": isboss";
        const int rows = level["row"].GetInt(), cols = level["col"].GetInt();

        ASSERT_TRUE(level.HasMember("zhenxing") && level["zhenxing"].IsArray()) << where << ": zhenxing";
        // Size() is unsigned. A negative row count turns into a huge number in the cast and fails
        // to match.
        ASSERT_EQ(level["zhenxing"].Size(), static_cast<unsigned>(rows)) << where << ": zhenxing rows";
        for (const rapidjson::Value& row : level["zhenxing"].GetArray()) {
            ASSERT_TRUE(row.IsArray() && row.Size() == static_cast<unsigned>(cols))
                << where << ": zhenxing row";
            for (const rapidjson::Value& cell : row.GetArray()) {
                ASSERT_TRUE(cell.IsInt() && cell.GetInt() >= 0 && cell.GetInt() <= 12)
                    << where << ": cell code";
            }
        }
        // There are four slots whatever the number of goals; the limits test skips a slot whose
        // kind is 0 or less.
        ASSERT_TRUE(level.HasMember("taskdata") && level["taskdata"].IsArray() &&
                    level["taskdata"].Size() == 4)
            << where << ": taskdata";
        for (const rapidjson::Value& goal : level["taskdata"].GetArray()) {
            ASSERT_TRUE(goal.IsArray() && goal.Size() == 2 && goal[0].IsInt() && goal[1].IsInt())
                << where << ": taskdata slot";
        }
        ASSERT_TRUE(level.HasMember("starNumdata") && level["starNumdata"].IsArray() &&
                    level["starNumdata"].Size() == 3)
            << where << ": starNumdata";
        for (const rapidjson::Value& score : level["starNumdata"].GetArray()) {
            ASSERT_TRUE(score.IsInt()) << where << ": starNumdata";
        }
    }
}

// The board fits the screen, the colours fit the goals, the goals can be met, the moves are 8 to 40,
// and the score scale (the third star score) is never zero.
TEST_F(LevelFileTest, EveryLevelKeepsTheBoardAndGoalLimits) {
    int bosses = 0;
    for (const rapidjson::Value& level : scenes().GetArray()) {
        const int id = level["id"].GetInt();
        const std::string where = "data.json: level " + std::to_string(id);
        const int rows = level["row"].GetInt(), cols = level["col"].GetInt();
        EXPECT_TRUE(rows >= 1 && rows <= 9 && cols >= 1 && cols <= 9)
            << where << ": " << rows << " x " << cols;

        // Counted over the whole board before the goals are read, because goals of kind 7 are held
        // against the soil total and goals of kind 8 against the cells of code 6.
        int soil = 0, stars = 0;
        for (const rapidjson::Value& row : level["zhenxing"].GetArray()) {
            for (const rapidjson::Value& cell : row.GetArray()) {
                soil += isSoilKind(cell.GetInt()) ? 1 : 0;
                stars += cell.GetInt() == 6 ? 1 : 0;
            }
        }
        std::set<int> colours;
        int colourGoals = 0, threeHitGoals = 0, goals = 0;
        for (const rapidjson::Value& goal : level["taskdata"].GetArray()) {
            const int kind = goal[0].GetInt(), need = goal[1].GetInt();
            if (kind <= 0) {
                continue;
            }
            ++goals;
            EXPECT_LE(kind, 8) << where;
            EXPECT_GE(need, 1) << where << ": goal of kind " << kind;
            if (kind <= 5) {
                ++colourGoals;
                EXPECT_TRUE(colours.insert(kind).second) << where << ": colour goal " << kind << " twice";
            }
            threeHitGoals += kind == 6 ? 1 : 0;
            if (kind == 7) {
                EXPECT_LE(need, soil) << where << ": more soil asked for than the board holds";
            }
            if (kind == 8) {
                EXPECT_LE(need, stars) << where << ": more stars asked for than the board holds";
            }
        }
        const int colorType = level["colorType"].GetInt();
        // Each colour goal and each three-hit goal takes a place among the level's colours. With
        // goals for colours 1 and 2 and one three-hit goal, colorType must lie between 3 and 6;
        // without the three-hit goal, between 2 and 5.
        EXPECT_GE(colorType, colourGoals + threeHitGoals) << where << ": too few colours for its goals";
        EXPECT_LE(colorType, 5 + threeHitGoals) << where << ": more colours than the pool holds";
        EXPECT_GE(level["starNumdata"][2].GetInt(), 1) << where << ": no score scale";
        // A level is over within a few minutes: 8 to 40 moves.
        EXPECT_TRUE(level["stepNum"].GetInt() >= 8 && level["stepNum"].GetInt() <= 40)
            << where << ": " << level["stepNum"].GetInt() << " moves";
        if (level["isboss"].GetBool()) {
            ++bosses;
            EXPECT_EQ(goals, 0) << where << ": a boss level with goals";
        } else {
            EXPECT_GE(goals, 1) << where << ": a level with nothing to do";
        }
    }
    EXPECT_GE(bosses, 3) << "data.json: fewer than three boss levels";
}

// The journey: five chapters of fifteen levels, each ending with its boss; every goal kind and every
// block kind somewhere; in every chapter boards with holes as well as full ones.
TEST_F(LevelFileTest, FiveChaptersEndInTheirBossesAndEveryGoalAndBlockKindAppears) {
    std::set<int> goalKinds, blockKinds;
    int shaped[5] = {0, 0, 0, 0, 0};
    for (const rapidjson::Value& level : scenes().GetArray()) {
        const int id = level["id"].GetInt();
        // Ids count from 0, so the bosses fall on 14, 29, 44, 59 and 74. A boss anywhere else
        // fails as well as a chapter end without one.
        EXPECT_EQ(level["isboss"].GetBool(), id % 15 == 14) << "data.json: level " << id;
        for (const rapidjson::Value& goal : level["taskdata"].GetArray()) {
            if (goal[0].GetInt() > 0) {
                goalKinds.insert(goal[0].GetInt());
            }
        }
        bool hole = false;
        for (const rapidjson::Value& row : level["zhenxing"].GetArray()) {
            for (const rapidjson::Value& cell : row.GetArray()) {
                blockKinds.insert(cell.GetInt());
                hole = hole || cell.GetInt() == 0;
            }
        }
        // Integer division gives the chapter: id 14 goes to 0, id 15 to 1, id 74 to 4. The min
        // keeps an id above 74 from indexing past the five counters.
        shaped[std::min(id / 15, 4)] += hole ? 1 : 0;
    }
    // Set equality fails on an unlisted kind as well as on a missing one, so a new goal or block
    // kind must be added here too.
    EXPECT_EQ(goalKinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(blockKinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    for (int chapter = 0; chapter < 5; ++chapter) {
        // Of fifteen boards, 5 to 13 with holes leave 2 to 10 full ones.
        EXPECT_GE(shaped[chapter], 5) << "chapter " << chapter + 1 << ": too few boards with holes";
        EXPECT_LE(shaped[chapter], 13) << "chapter " << chapter + 1 << ": too few full boards";
    }
}

// The first lesson lays a fixed board of five rows of six with empty corners, dealing colours 1
// to 4, so the first level must leave those corners out and ask only for those colours.
TEST_F(LevelFileTest, FirstLevelFitsTheFirstLesson) {
    // Found by id, since no test fixes the order of the records. The pointer leads into _document
    // and holds while that is unchanged.
    const rapidjson::Value* first = nullptr;
    for (const rapidjson::Value& level : scenes().GetArray()) {
        if (level["id"].GetInt() == 0) {
            first = &level;
        }
    }
    ASSERT_NE(first, nullptr);
    const rapidjson::Value& level = *first;
    EXPECT_FALSE(level["isboss"].GetBool());
    EXPECT_GE(level["colorType"].GetInt(), 4);
    // Fatal, because the loops below index a 5 by 6 board without looking at its size again.
    ASSERT_EQ(level["row"].GetInt(), 5);
    ASSERT_EQ(level["col"].GetInt(), 6);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 6; ++c) {
            const bool corner = (r == 0 || r == 4) && (c == 0 || c == 5);
            const int code = level["zhenxing"][r][c].GetInt();
            // Works both ways: cells (0, 0), (0, 5), (4, 0) and (4, 5) must be holes, and the
            // other 26 must not be.
            EXPECT_EQ(code == 0, corner) << "data.json: level 0 cell (" << r << ", " << c << ")";
        }
    }
    // Unused slots pass with a kind of 0. The limit shuts out colour 5 and also the three-hit,
    // soil and star goals, kinds 6 to 8.
    for (const rapidjson::Value& goal : level["taskdata"].GetArray()) {
        EXPECT_LE(goal[0].GetInt(), 4) << "data.json: level 0 asks for a colour the lesson does not deal";
    }
}

} // namespace
