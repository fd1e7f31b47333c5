/*
 * Tests the reader that turns level texts into Level records, and the JSON made from those
 * records. A full sample pins down how the keys are converted, a table of faulty texts checks what
 * the first problem says, and real files in a temporary folder check how levels from several files
 * are joined. Expected messages hold line numbers counted in the sample texts, so adding or
 * removing a line in a sample shifts them.
 */
#include "tools/bake/LevelSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

using bake::Level;
namespace LevelSource = bake::LevelSource;

// A small level with every key, on a board whose rows differ in length and hold a space.
const char* const kFullLevel = R"(# a comment
level 3
name the bend
colours 4
moves 18
goal colour2 12
goal three-hit 2
stars 900
worn 1 at 0 2
board
oosmo
N* o
oiooo
)";

TEST(LevelSourceTest, ReadsEveryKeyAndTheBoardTopRowFirst) {
    std::vector<std::string> problems;
    const std::vector<Level> levels = LevelSource::read("c.txt", kFullLevel, problems);
    // The message is built only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(levels.size(), 1u);
    const Level& level = levels[0];
    // The text numbers levels from 1 and the record from 0, so "level 3" becomes id 2.
    EXPECT_EQ(level.id, 2);
    EXPECT_EQ(level.name, "the bend");
    EXPECT_EQ(level.line, 2);
    EXPECT_EQ(level.colorType, 4);
    EXPECT_EQ(level.stepNum, 18);
    EXPECT_FALSE(level.isBoss);
    // Kinds become numbers, colour2 as 2 and three-hit as 6, and the slots left over are zero
    // pairs.
    EXPECT_EQ(level.taskdata, (std::array<std::array<int, 2>, 4>{{{2, 12}, {6, 2}, {0, 0}, {0, 0}}}));
    // The single number after "stars" gives three scores: half, three quarters and the whole of
    // 900.
    EXPECT_EQ(level.starNumdata, (std::array<int, 3>{450, 675, 900}));
    // The order changes: "worn 1 at 0 2" puts the hits left first, while the record holds row,
    // column, hits.
    EXPECT_EQ(level.worn, (std::vector<std::array<int, 3>>{{0, 2, 1}}));
    ASSERT_EQ(level.row, 3);
    // The longest board line sets the width. "N* o" has four characters, so its row gets a fifth
    // cell of 0.
    ASSERT_EQ(level.col, 5);
    // Row 0 is the bottom row; a short row ends in holes, and a space is a hole.
    EXPECT_EQ(level.zhenxing,
              (std::vector<std::vector<int>>{{1, 4, 1, 1, 1}, {12, 6, 0, 1, 0}, {1, 1, 2, 3, 1}}));
}

TEST(LevelSourceTest, EveryCellCharacterStandsForItsCode) {
    // cellChar and cellCode must stay inverse to each other over the codes 0 to 12.
    for (int code = 0; code <= 12; ++code) {
        EXPECT_EQ(LevelSource::cellCode(LevelSource::cellChar(code)), code);
    }
    EXPECT_EQ(LevelSource::cellCode(' '), 0);
    // A character that is no cell gives -1, because 0 already means a hole.
    EXPECT_EQ(LevelSource::cellCode('q'), -1);
}

// The level file writes the worn pieces only for a level that has some, so the records of every
// other level keep the keys they always had.
TEST(LevelSourceTest, TheLevelFileHoldsWornPiecesOnlyWhereALevelHasThem) {
    std::vector<std::string> problems;
    std::vector<Level> levels = LevelSource::read("c.txt", kFullLevel, problems);
    ASSERT_EQ(levels.size(), 1u);
    const std::string withWorn = bake::levelJson(levels);
    EXPECT_NE(withWorn.find("\"worn\": [\n"), std::string::npos) << withWorn;
    EXPECT_NE(withWorn.find("[0, 2, 1]"), std::string::npos) << withWorn;
    // The same level is written again without its worn pieces. The search is for the bare word, so
    // the sample's name must not contain it.
    levels[0].worn.clear();
    EXPECT_EQ(bake::levelJson(levels).find("worn"), std::string::npos);
}

struct BadFile {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* text;
    const char* problem; // what the first problem must say, with its file and line
};

class LevelSourceRefuses : public ::testing::TestWithParam<BadFile> {};

TEST_P(LevelSourceRefuses, NamingTheFileTheLineAndWhatIsWrong) {
    const BadFile& bad = GetParam();
    std::vector<std::string> problems;
    const std::vector<Level> levels = LevelSource::read("chapter9.txt", bad.text, problems);
    EXPECT_TRUE(levels.empty());
    ASSERT_FALSE(problems.empty());
    // With a start of 0, rfind can match only at the very beginning, so this is a prefix test: an
    // expected text may stop before the end of the real message.
    EXPECT_EQ(problems.front().rfind(bad.problem, 0), 0u) << problems.front();
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, LevelSourceRefuses,
    ::testing::Values(
        BadFile{"KeyBeforeLevel", "moves 20\n", "chapter9.txt:1: \"moves\" before the first \"level\""},
        BadFile{"UnknownKey", "level 2\ncolours 4\nspeed 3\n",
                "chapter9.txt:3: \"speed\" is not a level key"},
        BadFile{"MovesNotANumber", "level 2\nmoves twenty\n", "chapter9.txt:2: \"moves\" takes one number"},
        BadFile{"BadGoalKind", "level 2\ngoal apples 10\n", "chapter9.txt:2: \"goal\" takes a kind"},
        BadFile{"FifthGoal",
                "level 2\ngoal colour1 5\ngoal colour2 5\ngoal colour3 5\ngoal colour4 5\ngoal colour5 5\n",
                "chapter9.txt:6: a level has at most four goals"},
        BadFile{"BadCell", "level 2\nboard\noooo\nooqo\n\n",
                "chapter9.txt:4: 'q' in column 3 of the board is not a cell"},
        BadFile{"EmptyBoard", "level 2\nboard\n\n", "chapter9.txt:2: the board has no rows"},
        BadFile{"NoMoves", "level 2\ncolours 4\nstars 600\nboard\nooo\n",
                "chapter9.txt:1: level 2 has no \"moves\""},
        BadFile{"WornWithoutAt", "level 2\nworn 1 0 1\n", "chapter9.txt:2: \"worn\" takes the hits left"},
        BadFile{
            "WornOffTheBoard",
            "level 2\ncolours 3\nmoves 9\nstars 9\ngoal three-hit 1\nworn 1 at 5 0\nboard\nooo\nooo\nooo\n",
            "chapter9.txt:6: the worn piece at row 5 column 0 is off the 3 x 3 board"},
        // The rules of the board and the goals, at the level's own line.
        BadFile{
            "ColourGoalTwice",
            "level 2\ncolours 4\nmoves 20\nstars 600\ngoal colour1 5\ngoal colour1 6\nboard\nooo\nooo\nooo\n",
            "chapter9.txt:1: level 2: colour goal 1 appears twice"},
        BadFile{"TooFewPieces",
                "level 2\ncolours 4\nmoves 20\nstars 600\ngoal colour1 5\nboard\nooo\ni*i\n...\n",
                "chapter9.txt:1: level 2: fewer than nine cells"},
        BadFile{"MoreSoilThanTheBoardHolds",
                "level 2\ncolours 4\nmoves 20\nstars 600\ngoal soil 4\nboard\nsss\nooo\nooo\n",
                "chapter9.txt:1: level 2: soil goal needs 4 of 3 soil cells"},
        BadFile{
            "WornPieceWithoutItsGoal",
            "level 2\ncolours 4\nmoves 20\nstars 600\ngoal colour1 5\nworn 1 at 0 0\nboard\nooo\nooo\nooo\n",
            "chapter9.txt:1: level 2: the worn piece at row 0 column 0 stands on a level without a three-hit "
            "goal"},
        BadFile{
            "WornPieceOnIce",
            "level 2\ncolours 3\nmoves 20\nstars 600\ngoal three-hit 1\nworn 2 at 0 "
            "0\nboard\nooo\nooo\nooo\nioo\n",
            "chapter9.txt:1: level 2: the worn piece at row 0 column 0 stands on a cell that starts without"},
        BadFile{"BossWithGoals",
                "level 2\ncolours 4\nmoves 20\nstars 600\nboss\ngoal colour1 5\nboard\nooo\nooo\nooo\n",
                "chapter9.txt:1: level 2: a boss level has goals"}),
    [](const ::testing::TestParamInfo<BadFile>& tested) { return std::string(tested.param.name); });

// A folder of level files: each level once, none missing.
class LevelFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        _folder =
            std::filesystem::temp_directory_path() / ("orchard-level-sources-" + std::to_string(getpid()));
        std::filesystem::create_directories(_folder / "levels");
    }
    // Tests in one process share the same path, so files left behind would be read by the next
    // test.
    void TearDown() override { std::filesystem::remove_all(_folder); }
    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test reads the folder. Writing to an existing name replaces its content.
        std::ofstream(_folder / "levels" / name) << text;
    }
    std::string folder() const { return (_folder / "levels").string(); }

    static std::string level(int number) {
        return "level " + std::to_string(number) +
               "\ncolours 4\nmoves 20\nstars 600\ngoal colour1 5\nboard\nooo\nooo\nooo\n\n";
    }

private:
    std::filesystem::path _folder;
};

TEST_F(LevelFolderTest, ReadsTheLevelsOfEveryFileInLevelOrder) {
    write("b.txt", level(1));
    write("a.txt", level(3) + level(2));
    // Not a .txt file, so its level must not turn up among the three.
    write("notes.md", "level 9\n");
    std::vector<Level> levels;
    std::vector<std::string> problems;
    ASSERT_TRUE(LevelSource::readFolder(folder(), 3, levels, problems)) << problems.front();
    ASSERT_EQ(levels.size(), 3u);
    for (int id = 0; id < 3; ++id) {
        EXPECT_EQ(levels[static_cast<std::size_t>(id)].id, id);
    }
    EXPECT_EQ(levels[0].file, "levels/b.txt");
}

TEST_F(LevelFolderTest, RefusesALevelWrittenTwiceOrNowhere) {
    write("a.txt", level(1) + level(2));
    write("b.txt", level(2));
    std::vector<Level> levels;
    std::vector<std::string> problems;
    EXPECT_FALSE(LevelSource::readFolder(folder(), 3, levels, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "levels/b.txt:1: level 2 is already written at levels/a.txt:11");

    // Emptying the file takes the duplicate away and leaves level 3 as the gap. An empty file is
    // no problem in itself.
    write("b.txt", "");
    problems.clear();
    EXPECT_FALSE(LevelSource::readFolder(folder(), 3, levels, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "levels: level 3 is written nowhere");
}

} // namespace
