#include "tests/game/board/BoardFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/board/Board.h"
#include "game/board/BoardListener.h"

// The board with no level rules installed, on a board built in the test: it sets itself up, takes
// touches, clears lines, refills and settles, with no score, goals, moves or screens of a level.
// Rows from the bottom, each from the left; '.' the hole: the board of the test level after four
// swaps. Recorded from the board on its own, so only a change to the board's own rules (set-up,
// swap, matching, falls, refill) changes it.
const std::string RECORDED_END = ".20040"
                                 "121122"
                                 "002240"
                                 "144101"
                                 "211242"
                                 "201100";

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

    int addBoardLevel() { return addLevel({"111111", "111111", "111111", "111211", "111111", "011111"}, 4); }
    GameRun* openBoard() {
        launch();
        addBoardLevel();
        return runLevel();
    }
    // Frames until the board takes touches and nothing on it moves; false after limit frames.
    bool settle(const Board& board, int limit = 20 * 60) {
        for (int i = 0; i < limit; ++i) {
            if (atRest(board)) {
                return true;
            }
            frames(1);
        }
        return false;
    }
    static std::string picture(const Board& board) {
        std::string text;
        for (int i = 0; i < board.rowNum * board.colNum; ++i) {
            const SushiSprite* piece = board.matrix[i];
            text += piece ? static_cast<char>('0' + piece->getSuShiIconTypeId()) : '.';
        }
        return text;
    }
    // Drags the first swap that makes a line on the board drawn in layer; false when there is none.
    bool playASwap(Board& board, engine::Node* layer) {
        SushiSprite* from = nullptr;
        SushiSprite* to = nullptr;
        board.forEachPossibleSwap([&](SushiSprite* a, SushiSprite* b) {
            from = a;
            to = b;
            return true;
        });
        if (!from) {
            return false;
        }
        drag(layer->convertToWorldSpace(from->getPosition()), layer->convertToWorldSpace(to->getPosition()));
        lift(layer->convertToWorldSpace(to->getPosition()));
        return true;
    }
};

TEST_F(BoardAloneTest, WithNoLevelRulesTheBoardSetsUpSwapsClearsAndRefillsWithoutScoreOrMoves) {
    GameRun* run = openBoard();
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(settle(run->board())) << "the board never took touches without rules to present the goals";
    EXPECT_EQ(run->rootLayout, nullptr) << "no level screen without the level's rules";
    EXPECT_EQ(run->board().matrix[0], nullptr) << "the hole holds no piece";
    const std::string before = picture(run->board());

    for (int swap = 0; swap < 3; ++swap) {
        SCOPED_TRACE("swap " + std::to_string(swap));
        ASSERT_TRUE(playASwap(run->board(), run));
        ASSERT_TRUE(settle(run->board()));
        const std::string cells = picture(run->board());
        EXPECT_EQ(std::count(cells.begin(), cells.end(), '.'), 1)
            << "every cell but the hole refilled: " << cells;
    }
    EXPECT_NE(picture(run->board()), before) << "the swaps cleared nothing";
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
        ASSERT_TRUE(settle(run->board()));
        for (int swap = 0; swap < 4 && playASwap(run->board(), run); ++swap) {
            ASSERT_TRUE(settle(run->board()));
        }
        ends.push_back(picture(run->board()));
    }
    EXPECT_EQ(ends[0], ends[1]);
    EXPECT_EQ(ends[0], RECORDED_END);
}

namespace {

// A bare layer that drives a board of its own with the plain listener, as the level layer drives
// its board: no level at all.
class BareBoardLayer : public engine::Layer {
public:
    bool init() override { return engine::Layer::init() && board.init(GameRun::curlev); }
    void update(float dt) override { board.update(dt); }

    BoardListener plain;
    Board board{*this, plain};
};

} // namespace

// The board needs no level layer: on a bare layer with the plain listener, the same clock and swaps
// end in the same board.
TEST_F(BoardAloneTest, OnABareLayerTheSameClockAndSwapsEndInTheRecordedBoard) {
    launch();
    addBoardLevel();
    auto* layer = engine::createAutoreleased<BareBoardLayer>();
    ASSERT_NE(layer, nullptr);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    engine::Director::getInstance()->runWithScene(scene);
    ASSERT_TRUE(settle(layer->board));
    for (int swap = 0; swap < 4 && playASwap(layer->board, layer); ++swap) {
        ASSERT_TRUE(settle(layer->board));
    }
    EXPECT_EQ(picture(layer->board), RECORDED_END);
}
