#include "tests/game/board/BoardFixture.h"

#include <algorithm>
#include <string>
#include <vector>

// The board with no level rules installed, on a board built in the test: it sets itself up, takes
// touches, clears lines, refills and settles, with no score, goals, moves or screens of a level.
class BoardAloneTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        GameRun::installRules(nullptr);
    }
    void TearDown() override {
        BoardFixture::TearDown();
        GameValues::reset(); // the level's rules again
    }

    GameRun* openBoard() {
        launch();
        addLevel({"111111", "111111", "111111", "111211", "111111", "011111"}, 4);
        return runLevel();
    }
    // Frames until the board takes touches and nothing on it moves; false after limit frames.
    bool settle(GameRun* run, int limit = 20 * 60) {
        for (int i = 0; i < limit; ++i) {
            if (atRest(run)) {
                return true;
            }
            frames(1);
        }
        return false;
    }
    static std::string picture(const GameRun* run) {
        std::string text;
        for (int i = 0; i < run->board().rowNum * run->board().colNum; ++i) {
            const SushiSprite* piece = run->board().matrix[i];
            text += piece ? static_cast<char>('0' + piece->getSuShiIconTypeId()) : '.';
        }
        return text;
    }
    // Drags the first swap that makes a line; false when there is none.
    bool playASwap(GameRun* run) {
        SushiSprite* from = nullptr;
        SushiSprite* to = nullptr;
        run->board().forEachPossibleSwap([&](SushiSprite* a, SushiSprite* b) {
            from = a;
            to = b;
            return true;
        });
        if (!from) {
            return false;
        }
        drag(run->convertToWorldSpace(from->getPosition()), run->convertToWorldSpace(to->getPosition()));
        lift(run->convertToWorldSpace(to->getPosition()));
        return true;
    }
};

TEST_F(BoardAloneTest, WithNoLevelRulesTheBoardSetsUpSwapsClearsAndRefillsWithoutScoreOrMoves) {
    GameRun* run = openBoard();
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(settle(run)) << "the board never took touches without rules to present the goals";
    EXPECT_EQ(run->rootLayout, nullptr) << "no level screen without the level's rules";
    EXPECT_EQ(run->board().matrix[0], nullptr) << "the hole holds no piece";
    const std::string before = picture(run);

    for (int swap = 0; swap < 3; ++swap) {
        SCOPED_TRACE("swap " + std::to_string(swap));
        ASSERT_TRUE(playASwap(run));
        ASSERT_TRUE(settle(run));
        const std::string cells = picture(run);
        EXPECT_EQ(std::count(cells.begin(), cells.end(), '.'), 1)
            << "every cell but the hole refilled: " << cells;
    }
    EXPECT_NE(picture(run), before) << "the swaps cleared nothing";
    EXPECT_EQ(run->board().stepLeft, 20) << "no rules, no moves spent";
    EXPECT_EQ(GameRun::score, 0);
    EXPECT_EQ(run->getChildByTag(LayoutTags::LevelScene::GOAL_PANEL), nullptr);
}

// The same clock and the same swaps give the same board every time, with no level rule in the way.
TEST_F(BoardAloneTest, TheSameClockAndSwapsEndInTheRecordedBoard) {
    std::vector<std::string> ends;
    for (int game = 0; game < 2; ++game) {
        engine::Director::getInstance()->reset();
        GameRun* run = openBoard();
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(settle(run));
        for (int swap = 0; swap < 4 && playASwap(run); ++swap) {
            ASSERT_TRUE(settle(run));
        }
        ends.push_back(picture(run));
    }
    EXPECT_EQ(ends[0], ends[1]);
    // Rows from the bottom, each from the left; '.' the hole. Recorded from the board on its own, so
    // only a change to the board's own rules (set-up, swap, matching, falls, refill) changes it.
    EXPECT_EQ(ends[0], std::string(".20040"
                                   "121122"
                                   "002240"
                                   "144101"
                                   "211242"
                                   "201100"));
}
