/*
 * Writes small JSON level files to a private folder, reads them through the level loader and
 * checks the records it leaves in Scenes::scenelist and the messages it logs. The fixture points
 * the engine's file lookup at that folder, empties the shared list and captures the log, and puts
 * things back after each test. The usual path is load, which writes data.json and calls
 * readandCreat, and then a look at the list, the id lookup or the messages. The loader reads
 * nothing while the list holds records, so a test that needs a second read must start it from an
 * empty list.
 */
#include "game/data/readJson.h"

#include "game/data/Scenes.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A level folder of its own as the only search path, an empty level list and captured messages.
class LevelFileTest : public ::testing::Test {
protected:
    // The old root and search paths are saved before they are replaced, because FileUtils is a
    // shared singleton and TearDown has to hand it back as it was.
    void SetUp() override {
        auto& files = engine::FileUtils::getInstance();
        _oldRoot = files.getResourceRoot();
        _oldPaths = files.getSearchPaths();
        // The process id and the test name together keep test binaries that run at the same time
        // out of each other's folder.
        _root = fs::temp_directory_path() / ("orchard-levels-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(_root / "w540");
        files.setResourceRoot(_root.string());
        files.setSearchPaths({"w540"});
        // Records left by an earlier test would make the loader skip its read, so the list has to
        // be empty before the first load.
        clearList();
        // The sink holds this fixture's pointer, so it must not outlive the fixture; TearDown
        // takes it out again.
        engine::Log::setSink([this](const std::string& text) { messages.push_back(text); });
    }

    // The sink goes first, so nothing logged during the rest of the clean-up reaches the fixture.
    // The folder is deleted last, once the search paths no longer lead to it.
    void TearDown() override {
        engine::Log::setSink({});
        clearList();
        auto& files = engine::FileUtils::getInstance();
        files.setResourceRoot(_oldRoot);
        files.setSearchPaths(_oldPaths);
        fs::remove_all(_root);
    }

    // Gives up the list's reference to each record before dropping the pointers; clearing the
    // vector alone would leak them. The three globals are set to null as well, so none can go on
    // pointing at a released record or its arrays.
    static void clearList() {
        for (Scenes* scenes : Scenes::scenelist)
            scenes->release();
        Scenes::scenelist.clear();
        curScenesData = nullptr;
        zhenxin = nullptr;
        taskdata = nullptr;
    }

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the loader opens the file. Opening it again truncates it, so a later call replaces
    // the earlier levels.
    void writeLevels(const std::string& text) { std::ofstream(_root / "w540" / "data.json") << text; }

    // Writes the file and reads it.
    void load(const std::string& text) {
        writeLevels(text);
        readJson::readandCreat("data.json");
    }

    // Keeps the list's order, so one comparison with the expected ids checks which levels were
    // kept and that they stand in file order.
    std::vector<int> ids() const {
        std::vector<int> out;
        for (Scenes* scenes : Scenes::scenelist)
            out.push_back(scenes->getId());
        return out;
    }

    // Logged texts in the order they arrive. A test that loads more than once clears this between
    // loads, so that a count of one means one message for that load.
    std::vector<std::string> messages;

private:
    fs::path _root;
    std::string _oldRoot;
    std::vector<std::string> _oldPaths;
};

TEST_F(LevelFileTest, ReadsEveryFieldAndTheDefaultsOfAbsentKeys) {
    // The first level gives more than it needs: a third value in grid row 0 and a third row on a 2
    // by 2 board, a fifth goal slot and a fourth star score. The second has no optional key at
    // all. Its colorType is 4 because a level with id 0 is refused with 3.
    load(R"({"version": 3, "scenes": [
        {"name": "orchard gate", "id": 4, "row": 2, "col": 2, "colorType": 5, "isboss": true,
         "stepNum": 23, "zhenxing": [[1, 0, 7], [11, 12], [3, 3]],
         "taskdata": [[3, 20], [6, 4], [0, 0], [-1, 9], [8, 8]], "starNumdata": [100, 200, 800, 900]},
        {"name": "plain", "id": 0, "row": 3, "col": 4, "colorType": 4}
    ]})");
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_EQ(ids(), (std::vector<int>{4, 0}));

    Scenes* full = Scenes::scenelist[0];
    EXPECT_EQ(full->getName(), "orchard gate");
    EXPECT_EQ(full->getRow(), 2);
    EXPECT_EQ(full->getCol(), 2);
    EXPECT_EQ(full->getColorType(), 5);
    EXPECT_TRUE(full->getIsBoss());
    EXPECT_EQ(full->getStepNum(), 23);
    // Row 0 is the bottom row: the hole is bottom right. Longer arrays are read only up to row and col.
    int** grid = full->getZhenXing();
    EXPECT_EQ(grid[0][0], 1);
    EXPECT_EQ(grid[0][1], 0);
    EXPECT_EQ(grid[1][0], 11);
    EXPECT_EQ(grid[1][1], 12);
    // The fifth slot, 8 and 8, must not show up here. The slot of kind -1 is kept as written and
    // is not an error, unlike kind 9 in the table of rejected levels.
    int expectedGoals[4][2] = {{3, 20}, {6, 4}, {0, 0}, {-1, 9}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(full->getTaskData()[i][j], expectedGoals[i][j]) << "slot " << i << ", " << j;
    EXPECT_EQ(full->getStarNum()[0], 100);
    EXPECT_EQ(full->getStarNum()[1], 200);
    EXPECT_EQ(full->getStarNum()[2], 800);

    Scenes* plain = Scenes::scenelist[1];
    EXPECT_EQ(plain->getName(), "plain");
    EXPECT_FALSE(plain->getIsBoss());
    EXPECT_EQ(plain->getStepNum(), 0);
    // A level without a grid gets code 1 in its cells, the full board, while missing goals, star
    // scores and moves come out as 0.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(plain->getZhenXing()[r][c], 1) << r << ", " << c;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(plain->getTaskData()[i][0] == 0 && plain->getTaskData()[i][1] == 0) << "slot " << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(plain->getStarNum()[i], 0);
}

// Worn three-hit pieces are an optional key: a level without it has none.
TEST_F(LevelFileTest, ReadsTheWornPiecesOfALevelThatHasThem) {
    // An entry is row, column, hits left. The first level also needs its goal of kind 6, since
    // worn pieces without such a goal get a level rejected.
    load(R"({"scenes": [
        {"name": "worn", "id": 3, "row": 3, "col": 3, "colorType": 3, "taskdata": [[6, 2], [0, 0], [0, 0], [0, 0]],
         "worn": [[0, 2, 1], [2, 1, 2]]},
        {"name": "plain", "id": 4, "row": 3, "col": 3, "colorType": 3}
    ]})");
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_EQ(ids(), (std::vector<int>{3, 4}));
    const std::vector<WornPiece>& worn = Scenes::scenelist[0]->getWorn();
    ASSERT_EQ(worn.size(), 2u);
    EXPECT_TRUE(worn[0].row == 0 && worn[0].col == 2 && worn[0].hits == 1);
    EXPECT_TRUE(worn[1].row == 2 && worn[1].col == 1 && worn[1].hits == 2);
    EXPECT_TRUE(Scenes::scenelist[1]->getWorn().empty());
}

// The file is rewritten with a different level between the two loads, so a second read would show.
// The vectors hold pointers, so even a reread that built equal records would fail the comparison.
TEST_F(LevelFileTest, IsReadOncePerRun) {
    load(R"({"scenes": [{"name": "a", "id": 1, "row": 1, "col": 1, "colorType": 3},
                        {"name": "b", "id": 2, "row": 1, "col": 1, "colorType": 3}]})");
    std::vector<Scenes*> first = Scenes::scenelist;
    load(R"({"scenes": [{"name": "c", "id": 3, "row": 1, "col": 1, "colorType": 3}]})");
    EXPECT_EQ(Scenes::scenelist, first);
}

// The list is filled so that an id equals its index for the first 75 records, then one record
// repeats id 7 at the end.
TEST_F(LevelFileTest, LookupFindsTheFirstRecordWithTheIdAndMissesUnknownIds) {
    EXPECT_EQ(readJson::getScenes(0), nullptr) << "an empty list";

    std::string levels = R"({"scenes": [)";
    // The pieces end in a comma on purpose: the record added after the loop closes the array, and
    // a trailing comma before the bracket would not parse.
    for (int id = 0; id < 75; ++id)
        levels +=
            R"({"name": "level", "id": )" + std::to_string(id) + R"(, "row": 9, "col": 9, "colorType": 4},)";
    levels += R"({"name": "second 7", "id": 7, "row": 1, "col": 1, "colorType": 4}]})";
    load(levels);
    ASSERT_EQ(Scenes::scenelist.size(), 76u);

    // The first, a middle and the last of the unrepeated ids.
    for (int id : {0, 38, 74})
        EXPECT_EQ(readJson::getScenes(id), Scenes::scenelist[static_cast<size_t>(id)]) << id;
    EXPECT_EQ(readJson::getScenes(7)->getName(), "level") << "the first record in file order wins";
    // Index 75 exists, as it holds the second record with id 7, but no record has the id 75. A
    // lookup that used the id as an index would return that record here.
    EXPECT_EQ(readJson::getScenes(75), nullptr);
    EXPECT_EQ(readJson::getScenes(-1), nullptr);
}

// The level is raw JSON set between two good objects. The other two are matched as parts of the
// message: the words in brackets after the position, and the start or the whole of the complaint,
// so a case need not repeat the full wording.
struct RejectedLevel {
    const char* level;
    const char* idText;
    const char* problem;
};

// Each bad object stands between two good ones: only it is left out, with one message that names the
// file, its position, its id and the field.
TEST_F(LevelFileTest, LeavesOutABrokenLevelWithOneMessage) {
    // Ids are 5 where they can be read, apart from the case for id 0, so a bad level that slipped
    // through shows up beside the neighbours 1 and 2. An id that is missing or written as 5.0 is
    // reported as "no id". Some limits depend on other fields: 7 colours is refused with "at most
    // 6" when there is a goal of kind 6, but 6 colours is already too many without one.
    const RejectedLevel cases[] = {
        {R"({"id": 5, "row": 3, "col": 3, "colorType": 4})", "id 5", "\"name\" is missing"},
        {R"({"name": 7, "id": 5, "row": 3, "col": 3, "colorType": 4})", "id 5", "\"name\" is not a string"},
        {R"({"name": "x", "row": 3, "col": 3, "colorType": 4})", "no id", "\"id\" is missing"},
        {R"({"name": "x", "id": 5.0, "row": 3, "col": 3, "colorType": 4})", "no id",
         "\"id\" is not an integer"},
        {R"({"name": "x", "id": 5, "col": 3, "colorType": 4})", "id 5", "\"row\" is missing"},
        {R"({"name": "x", "id": 5, "row": 3, "col": "3", "colorType": 4})", "id 5",
         "\"col\" is not an integer"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3})", "id 5", "\"colorType\" is missing"},
        {R"({"name": "x", "id": 5, "row": 0, "col": 3, "colorType": 4})", "id 5", "\"row\" is 0"},
        {R"({"name": "x", "id": 5, "row": 3, "col": -2, "colorType": 4})", "id 5", "\"col\" is -2"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 4, "isboss": 1})", "id 5", "\"isboss\""},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 4, "stepNum": "20"})", "id 5",
         "\"stepNum\""},
        {R"({"name": "x", "id": 5, "row": 2, "col": 2, "colorType": 4, "zhenxing": 1})", "id 5",
         "\"zhenxing\" is not an array"},
        {R"({"name": "x", "id": 5, "row": 2, "col": 2, "colorType": 4, "zhenxing": [[1, 1]]})", "id 5",
         "\"zhenxing\" has 1 row, needs 2"},
        {R"({"name": "x", "id": 5, "row": 2, "col": 2, "colorType": 4, "zhenxing": [[1, 1], [1]]})", "id 5",
         "\"zhenxing\" row 1 has 1 value, needs 2"},
        {R"({"name": "x", "id": 5, "row": 2, "col": 2, "colorType": 4, "zhenxing": [[1, 1], [1, true]]})",
         "id 5", "\"zhenxing\" row 1 value 1 is not an integer"},
        {R"({"name": "x", "id": 5, "row": 2, "col": 2, "colorType": 4, "zhenxing": [[1, 13], [1, 1]]})",
         "id 5", "\"zhenxing\" row 0 column 1 is 13"},
        {R"({"name": "x", "id": 5, "row": 2, "col": 2, "colorType": 4, "zhenxing": [[1, 1], [-1, 1]]})",
         "id 5", "\"zhenxing\" row 1 column 0 is -1"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 4, "taskdata": [[1, 5], [0, 0], [0, 0]]})",
         "id 5", "\"taskdata\" has 3 goal slots, needs 4"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 4, "taskdata": [[1, 5], [2], [0, 0], [0, 0]]})",
         "id 5", "\"taskdata\" slot 1 has 1 value, needs 2"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 4, "taskdata": [[9, 5], [0, 0], [0, 0], [0, 0]]})",
         "id 5", "\"taskdata\" slot 0 has kind 9"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 4, "taskdata": [[0, 0], [7, 0], [0, 0], [0, 0]]})",
         "id 5", "\"taskdata\" slot 1 needs 0"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 4, "starNumdata": [100, 200]})", "id 5",
         "\"starNumdata\" has 2 values, needs 3"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 4, "starNumdata": [1, 2, "3"]})", "id 5",
         "\"starNumdata\" value 2 is not an integer"},
        {R"([1, 2])", "no id", "the level is not an object"},
        // The board limits.
        {R"({"name": "x", "id": 5, "row": 10, "col": 9, "colorType": 4})", "id 5",
         "\"row\" is 10, a board has at most 9 rows to fit the screen"},
        // What can be shown but never played out: a board that never stops matching, moves that
        // never run out.
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 1})", "id 5",
         "\"colorType\" is 1, a board needs 3 colours or more, or it never stops matching"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 2})", "id 5",
         "\"colorType\" is 2, a board"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 4, "stepNum": -1})", "id 5",
         "\"stepNum\" is -1, moves run from 0"},
        {R"({"name": "x", "id": 5, "row": 9, "col": 10, "colorType": 4})", "id 5",
         "\"col\" is 10, a board has at most 9 columns to fit the screen"},
        // The level's score scale is the third star score times 100, which has to fit an int.
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 4, "starNumdata": [1, 2, 2147483647]})",
         "id 5", "\"starNumdata\" value 2 is 2147483647, star scores run 0 to 21474836"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 4, "starNumdata": [-5, 2, 3]})", "id 5",
         "\"starNumdata\" value 0 is -5"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 4, "taskdata": [[2, 5], [4, 5], [2, 9], [0, 0]]})",
         "id 5", "\"taskdata\" gives the colour goal of kind 2 twice"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 2, "taskdata": [[1, 5], [6, 5], [3, 9], [7, 1]]})",
         "id 5", "\"colorType\" is 2, its goals need 3 colours"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 6})", "id 5",
         "\"colorType\" is 6, at most 5 colours can be dealt"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 7, "taskdata": [[6, 5], [0, 0], [0, 0], [0, 0]]})",
         "id 5", "\"colorType\" is 7, at most 6 colours can be dealt"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 0})", "id 5", "\"colorType\" is 0"},
        {R"({"name": "x", "id": 0, "row": 3, "col": 3, "colorType": 3})", "id 0",
         "\"colorType\" is 3, the first level needs 4 colours or more"},
        // Worn three-hit pieces: where they stand and what they need.
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 3, "taskdata": [[6, 1], [0, 0], [0, 0], [0, 0]], "worn": {"0": 1}})",
         "id 5", "\"worn\" is not an array"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 3, "taskdata": [[6, 1], [0, 0], [0, 0], [0, 0]], "worn": [[0, 1]]})",
         "id 5", "\"worn\" entry 0 has 2 values, needs 3"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 3, "taskdata": [[6, 1], [0, 0], [0, 0], [0, 0]], "worn": [[0, 1, 1], [3, 0, 1]]})",
         "id 5", "\"worn\" entry 1 is at row 3 column 0, off the board"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 3, "taskdata": [[6, 1], [0, 0], [0, 0], [0, 0]], "worn": [[0, 1, 3]]})",
         "id 5", "\"worn\" entry 0 has 3 hits left, a worn piece has 0 to 2"},
        {R"({"name": "x", "id": 5, "row": 2, "col": 2, "colorType": 3, "taskdata": [[6, 1], [0, 0], [0, 0], [0, 0]], "zhenxing": [[1, 4], [1, 1]], "worn": [[0, 1, 1]]})",
         "id 5", "\"worn\" entry 0 is on a cell of code 4, which starts without a piece"},
        {R"({"name": "x", "id": 5, "row": 3, "col": 3, "colorType": 3, "taskdata": [[1, 1], [0, 0], [0, 0], [0, 0]], "worn": [[0, 1, 1]]})",
         "id 5", "no goal of kind 6 deals three-hit pieces"},
    };
    for (const RejectedLevel& rejected : cases) {
        SCOPED_TRACE(rejected.level);
        // Without this the good levels of the previous case would still be in the list, and the
        // loader would return without reading the new file.
        clearList();
        messages.clear();
        // The broken object is the second of three. Positions count from 0, which is why the
        // message is expected to say level object 1.
        load(std::string(R"({"scenes": [{"name": "a", "id": 1, "row": 1, "col": 1, "colorType": 3}, )") +
             rejected.level + R"(, {"name": "b", "id": 2, "row": 1, "col": 1, "colorType": 3}]})");
        // Both neighbours must survive: the one before shows that earlier work is kept, the one
        // after that reading goes on past the bad object.
        EXPECT_EQ(ids(), (std::vector<int>{1, 2}));
        // An assert and not an expectation, because the next line indexes the vector.
        ASSERT_EQ(messages.size(), 1u);
        const std::string& text = messages[0];
        EXPECT_NE(text.find("data.json"), std::string::npos) << text;
        EXPECT_NE(text.find("level object 1 (" + std::string(rejected.idText) + ")"), std::string::npos)
            << text;
        EXPECT_NE(text.find(rejected.problem), std::string::npos) << text;
    }
}

// The edges of the limits that still load.
TEST_F(LevelFileTest, KeepsLevelsAtTheEdgeOfTheLimits) {
    // Six colours pass in level b because it has a goal of kind 6; without one the most is 5. Code
    // 12 in level e is the largest cell code that loads, as 13 is refused. In level f the score
    // scale is 21474836 times 100, or 2147483600, which still fits an int with its maximum of
    // 2147483647; one point more would give 2147483700 and overflow.
    load(R"({"scenes": [
        {"name": "a", "id": 0, "row": 9, "col": 9, "colorType": 4},
        {"name": "b", "id": 1, "row": 3, "col": 3, "colorType": 6, "taskdata": [[6, 5], [1, 3], [0, 0], [0, 0]]},
        {"name": "c", "id": 2, "row": 3, "col": 3, "colorType": 3, "taskdata": [[7, 5], [8, 3], [1, 1], [5, 1]]},
        {"name": "d", "id": 3, "row": 1, "col": 1, "colorType": 3, "zhenxing": [[0]], "stepNum": 0},
        {"name": "e", "id": 4, "row": 2, "col": 1, "colorType": 5, "zhenxing": [[12], [0]],
         "taskdata": [[1, 1], [2, 1], [3, 1], [4, 1]]},
        {"name": "f", "id": 5, "row": 9, "col": 9, "colorType": 4, "starNumdata": [0, 1, 21474836]}
    ]})");
    // An edge level may not even cause a message, so a limit that warned but kept the level would
    // fail here too.
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// The text is a std::string because one case is built at run time from 130000 brackets. The
// message is matched as a part of the logged line.
struct UnreadableFile {
    std::string text;
    const char* message;
};

// A file the game cannot use gives one message and no levels; a parse error names its offset.
TEST_F(LevelFileTest, AnUnusableFileGivesOneMessageAndNoLevels) {
    const char* level = R"({"name": "a", "id": 1, "row": 1, "col": 1, "colorType": 3})";
    // Offsets count bytes from 0. In the first case the opening brace is 0, the opening bracket
    // 11, the 1 is 12, the comma 13, and the closing bracket that cannot follow a comma is 14. For
    // the text that just stops, the offset is its length, 13. With the nested arrays, brackets 0
    // to 255 open 256 levels and the one at offset 256 is too many.
    const UnreadableFile cases[] = {
        {R"({"scenes": [1,]})", "not valid JSON at offset 14"},
        {"// levels\n{\"scenes\": []}", "not valid JSON at offset 0"},
        {R"({"scenes": [], "scenes2": [] } x)", "not valid JSON at offset 31"},
        {"{\"scenes\": [\n", "not valid JSON at offset 13"},
        {"", "is empty"},
        {R"([{"scenes": []}])", "the top level is not an object"},
        {R"({"levels": []})", "no \"scenes\" array"},
        {R"({"scenes": {"0": 1}})", "no \"scenes\" array"},
        // 130 000 nested arrays once overflowed the stack of a recursive parse.
        {std::string(130000, '['), "nested deeper than 256 levels at offset 256"},
    };
    // The list needs no clearing between cases: it stays empty after an unusable file, so the next
    // load reads again.
    for (const UnreadableFile& file : cases) {
        // Cut to 80 characters, or a failure in the last case would print all of its brackets.
        SCOPED_TRACE(file.text.substr(0, 80));
        messages.clear();
        load(file.text);
        EXPECT_TRUE(Scenes::scenelist.empty());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("data.json: "), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(file.message), std::string::npos) << messages[0];
    }

    // A bad level inside a file that fails to parse is never looked at.
    messages.clear();
    // The good level stands first, then one with a bad id, then a second closing bracket that
    // breaks the syntax. The single message must be the parse error, and the good level is not
    // kept, because records are built only once the whole text has parsed.
    load(std::string(R"({"scenes": [)") + level + R"(, {"id": "bad"}] )" + "]");
    EXPECT_TRUE(Scenes::scenelist.empty());
    EXPECT_EQ(messages.size(), 1u);

    messages.clear();
    // No file of this name was written, so this takes the path for a file that is not found, with
    // its own reason in the message.
    readJson::readandCreat("missing.json");
    EXPECT_TRUE(Scenes::scenelist.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("missing.json: the level file cannot be read (not in the asset folders)"),
              std::string::npos)
        << messages[0];
}

// A level file that is there but cannot be opened says why: here, no file handle is left.
TEST_F(LevelFileTest, AFileThatCannotBeOpenedSaysWhy) {
    // The list of levels is empty on purpose: a level here would fill the list, and the read under
    // the tight limit would be skipped.
    load(R"({"scenes": []})"); // the file is there
    messages.clear();
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    // dup returns the lowest free handle, so the handles below it are all in use. The limit is one
    // above the highest handle allowed: if next is 5, a limit of 5 allows 0 to 4 and the next open
    // fails.
    const int next = dup(0); // the lowest free handle: with the limit there, none is left
    ASSERT_GE(next, 0);
    close(next);
    rlimit tight = before;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    tight.rlim_cur = static_cast<rlim_t>(next);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    readJson::readandCreat("data.json");
    // Restored before the checks, because a failed assert returns at once and would leave the rest
    // of the run unable to open files.
    setrlimit(RLIMIT_NOFILE, &before);
    ASSERT_EQ(messages.size(), 1u);
    // The words in brackets are the system's text for EMFILE, so the message has to carry the real
    // reason and not the one for a missing file.
    EXPECT_NE(messages[0].find("data.json: the level file cannot be read (Too many open files)"),
              std::string::npos)
        << messages[0];
}

// A list left empty by a broken file is filled once the file is fixed: nothing was read yet.
TEST_F(LevelFileTest, AnEmptyListIsReadAgain) {
    // There is no clearList between the two loads: the first must leave the list empty by itself
    // for the second to read the file.
    load(R"({"scenes": [1,]})");
    ASSERT_TRUE(Scenes::scenelist.empty());
    load(R"({"scenes": [{"name": "a", "id": 1, "row": 1, "col": 1, "colorType": 3}]})");
    EXPECT_EQ(ids(), (std::vector<int>{1}));
}

} // namespace
