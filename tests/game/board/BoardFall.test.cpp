#include "tests/game/board/BoardPictureFixture.h"

#include <cmath>
#include <set>

#include "engine/action/DelayTime.h"

namespace {

// A full 9 x 9 board of three types with no line, except three 0s in the middle of the bottom row.
std::vector<std::string> nineByNineWithOneLine() {
    std::vector<std::string> topFirst;
    for (int r = 8; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < 9; ++c) {
            line += static_cast<char>('1' + (r + 2 * c) % 3);
        }
        topFirst.push_back(line);
    }
    topFirst[8].replace(3, 3, "000");
    return topFirst;
}

} // namespace

class BoardFallTest : public BoardPictureFixture {
protected:
    // Runs frames until the refill has started (needRefill cleared after a removal); false if it never does.
    bool untilRefill(int limit = 60) {
        for (int i = 0; i < limit; ++i) {
            const bool owed = run->board().needRefill;
            frames(1);
            if (owed && !run->board().needRefill) {
                return true;
            }
        }
        return false;
    }
    // Frames until piece has no running action; -1 if it still moves after limit frames.
    int framesUntilStill(SushiSprite* piece, int limit = 120) {
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (piece->getNumberOfRunningActions() == 0) {
                return i;
            }
        }
        return -1;
    }
    std::set<SushiSprite*> piecesNow() const {
        std::set<SushiSprite*> all;
        for (int i = 0; i < rows * cols; ++i) {
            if (run->board().matrix[i]) {
                all.insert(run->board().matrix[i]);
            }
        }
        return all;
    }
    // The refill frame of the per-frame call, run now.
    void refill() {
        run->board().needRefill = true;
        frames(1);
    }
};

TEST_F(BoardFallTest, ClearingThreeInTheBottomRowDropsEverythingAboveOneRowAndNewPiecesFromAbove) {
    const std::vector<std::string> start = nineByNineWithOneLine();
    board(start);
    SushiSprite* above = at(1, 4);
    SushiSprite* steady = at(5, 0);
    live();
    ASSERT_TRUE(untilRefill());
    expectConsistent();

    // Columns 3 to 5 moved down one row; the others are untouched.
    const std::vector<std::string> after = picture();
    for (int line = 1; line < 9; ++line) {
        EXPECT_EQ(after[static_cast<std::size_t>(line)].substr(3, 3),
                  start[static_cast<std::size_t>(line - 1)].substr(3, 3));
        EXPECT_EQ(after[static_cast<std::size_t>(line)].substr(0, 3),
                  start[static_cast<std::size_t>(line)].substr(0, 3));
    }
    EXPECT_EQ(at(0, 4), above);
    EXPECT_EQ(at(5, 0), steady);
    EXPECT_EQ(steady->getNumberOfRunningActions(), 0u);

    // Each new piece starts half a window above the bottom row's centre (728) and falls the
    // 16 units to the top row at a window height per second: within the next frame.
    for (int col = 3; col <= 5; ++col) {
        SCOPED_TRACE(col);
        SushiSprite* fresh = at(8, col);
        ASSERT_NE(fresh, nullptr);
        EXPECT_FLOAT_EQ(fresh->getPositionY(), cell(0, col).y + 480.0f);
        EXPECT_FLOAT_EQ(fresh->getPositionY() - cell(8, col).y, 16.0f);
    }
    SushiSprite* fresh = at(8, 4);
    EXPECT_EQ(framesUntilStill(fresh), 1);
    EXPECT_EQ(fresh->getPosition(), cell(8, 4));
    EXPECT_EQ(fresh->getState(), 1);
    // A fall of one row, 58 units, takes 58/960 s: it lands in the fourth frame.
    EXPECT_EQ(framesUntilStill(above), 3);
    EXPECT_EQ(above->getPosition(), cell(0, 4));
}

TEST_F(BoardFallTest, AGapUnderAFrameIsFilledOnlyByASlide) {
    // The piece framed at (1, 0) stays; the gap below it takes the piece sliding past the frame
    // from column 1, and no new piece is made for column 0.
    board({"234", "342", "111"}, {"111", "511", "111"});
    SushiSprite* framed = at(1, 0);
    live();
    ASSERT_TRUE(untilRefill());
    expectConsistent();
    EXPECT_EQ(at(1, 0), framed);
    EXPECT_EQ(framed->getNumberOfRunningActions(), 0u);
    ASSERT_NE(at(0, 0), nullptr);
    EXPECT_EQ(run->board().sushiSeq[0], 0);
    EXPECT_EQ(blockOf(1, 0)->getPathId(), 1);
}

TEST_F(BoardFallTest, AColumnToppedByAHoleGetsNoNewPieces) {
    board({".23", "432", "111"}, {"011", "111", "111"});
    SushiSprite* leftOver = at(1, 0);
    live();
    ASSERT_TRUE(untilRefill());
    expectConsistent();
    EXPECT_EQ(run->board().sushiSeq[0], 0);
    EXPECT_EQ(at(2, 0), nullptr);
    EXPECT_EQ(at(0, 0), leftOver);
    // The gap that the fall left at (1, 0) is filled by a slide from column 1, past the hole.
    EXPECT_NE(at(1, 0), nullptr);
    EXPECT_EQ(blockOf(2, 0)->getPathId(), 1);
}

TEST_F(BoardFallTest, AWallServesSlidesFromTheSideThatClaimedItOnly) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        std::vector<std::string> blocks;
        int pathId;
        int stayingCol; // the top piece that never slides
    };
    // An ice block at the top of column 1 with two empty cells under it.
    const Case cases[] = {
        {"a piece on both sides: the left one claims it", {"2.3", "3.4", "4.2"}, {"141", "111", "111"}, 2, 2},
        {"no piece to its left: the right one claims it",
         {"..3", "3.4", "4.2"},
         {"041", "111", "111"},
         1,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::getInstance()->reset();
        board(c.pieces, c.blocks);
        SushiSprite* staying = c.stayingCol >= 0 ? at(2, c.stayingCol) : nullptr;
        live();
        refill();
        expectConsistent();
        EXPECT_EQ(blockOf(2, 1)->getPathId(), c.pathId);
        EXPECT_NE(at(0, 1), nullptr);
        EXPECT_NE(at(1, 1), nullptr);
        if (staying) {
            EXPECT_EQ(at(2, c.stayingCol), staying);
        }
        // The claim stays for the rest of the level.
        for (int i = 0; i < 120; ++i) {
            frames(1);
        }
        EXPECT_EQ(blockOf(2, 1)->getPathId(), c.pathId);
    }
}

TEST_F(BoardFallTest, ASlideTakesTheSumOfItsThreeLegsAtAWindowHeightPerSecond) {
    // A piece still 29 units above its cell (3, 1) slides past the frame at (3, 0) into the empty
    // column below it: 29 down to its cell, one diagonal cell, then two rows down.
    board({"32", ".3", ".4", ".2"}, {"51", "11", "11", "11"});
    SushiSprite* piece = at(3, 1);
    piece->setPosition(cell(3, 1) + engine::Vec2(0, 29));
    run->board().initSushiSeq();
    run->board().slantMoveSushi(3, 1);
    EXPECT_EQ(at(0, 0), piece);
    EXPECT_EQ(piece->getRow(), 0);
    EXPECT_EQ(piece->getCol(), 0);
    EXPECT_EQ(blockOf(3, 0)->getPathId(), 1);
    const float total = (29.0f + std::sqrt(2.0f) * 58.0f + 116.0f) / 960.0f;
    const int expected = static_cast<int>(std::ceil(total * 60.0f));
    EXPECT_EQ(framesUntilStill(piece), expected);
    EXPECT_EQ(piece->getPosition(), cell(0, 0));
    EXPECT_EQ(piece->getState(), 1);
    // Column 1 was refilled from above in the same call.
    EXPECT_NE(at(3, 1), nullptr);
    EXPECT_EQ(run->board().sushiSeq[1], 1);
}

TEST_F(BoardFallTest, APieceOffItsColumnFallsAtAWindowHeightPerSecondOfDropAlone) {
    // Past the frame at (5, 0) the walk passes over the piece at (4, 0) and the ice at (3, 0) and
    // counts three empty cells, so the slide lands at (2, 0) above two gaps; the refill that follows
    // takes the piece on from where it still stands, (5, 1), straight to (0, 0). The time of that
    // fall is its drop of five rows alone, not the slanted length of the move.
    board({"32", "43", ".4", ".2", ".3", ".4"}, {"51", "11", "41", "11", "11", "11"});
    SushiSprite* piece = at(5, 1);
    run->board().initSushiSeq();
    run->board().slantMoveSushi(5, 1);
    ASSERT_EQ(at(0, 0), piece);
    EXPECT_EQ(piece->getPosition(), cell(5, 1));
    frames(1);
    EXPECT_NEAR(cell(5, 1).y - piece->getPositionY(), 16.0f, 0.01f);
    const int expected = static_cast<int>(std::ceil(5 * 58.0f / 960.0f * 60.0f));
    EXPECT_EQ(framesUntilStill(piece) + 1, expected);
    EXPECT_EQ(piece->getPosition(), cell(0, 0));
    expectConsistent();
}

TEST_F(BoardFallTest, ASlideNeverLandsInsideAnIceBlock) {
    // Past the frame at (4, 0) the walk down column 0 passes over a piece and an ice block before it
    // counts the two empty cells below them, which would put the landing row on the ice.
    board({"32", "23", ".4", ".2", ".3"}, {"51", "11", "41", "11", "11"});
    SushiSprite* piece = at(4, 1);
    run->board().slantMoveSushi(4, 1);
    EXPECT_EQ(at(4, 1), piece);
    EXPECT_EQ(at(2, 0), nullptr);
    EXPECT_EQ(piece->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(blockOf(4, 0)->getPathId(), 1);
    expectConsistent();
}

TEST_F(BoardFallTest, AnIdleBoardRunsTheMatchPassEveryFrameAndABusyOneNever) {
    // Idle with no line: the pass runs on every frame (it clears the per-pass flag first).
    board({"232", "121"});
    live();
    for (int i = 0; i < 3; ++i) {
        at(1, 1)->setIgnoreCheck(true);
        frames(1);
        EXPECT_FALSE(at(1, 1)->getIgnoreCheck());
        EXPECT_TRUE(run->board().canTouch);
    }

    // Busy: one piece still runs an action, so the line waits and the board takes no touch.
    engine::Director::getInstance()->reset();
    board({"232", "111"});
    live();
    at(1, 0)->runAction(engine::DelayTime::create(0.5f));
    for (int i = 0; i < 29; ++i) {
        at(1, 2)->setIgnoreCheck(true);
        frames(1);
        ASSERT_TRUE(at(1, 2)->getIgnoreCheck()) << "frame " << i;
        ASSERT_FALSE(at(0, 0)->getIsNeedRemove());
        ASSERT_FALSE(run->board().canTouch);
    }
    frames(1);
    EXPECT_TRUE(at(0, 0)->getIsNeedRemove());
}

TEST_F(BoardFallTest, TheRefillWaitsWhileTheEatBeanManCrosses) {
    board({"232", ".1."});
    live();
    run->isEatBeanRun = true;
    run->board().needRefill = true;
    frames(5);
    EXPECT_EQ(piecesNow().size(), 4u);
    EXPECT_TRUE(run->board().needRefill);
    run->isEatBeanRun = false;
    frames(1);
    EXPECT_FALSE(run->board().needRefill);
    EXPECT_EQ(piecesNow().size(), 6u);
}

TEST_F(BoardFallTest, AGrantedPropClosesItsOfferOnTheNextFrame) {
    board({"232", "121"});
    live();
    run->addChild(engine::Node::create(), 10, 233);
    frames(1);
    EXPECT_NE(run->getChildByTag(233), nullptr);
    GameRun::isShowTwoView = true;
    frames(1);
    EXPECT_FALSE(GameRun::isShowTwoView);
    EXPECT_EQ(run->getChildByTag(233), nullptr);
}

TEST_F(BoardFallTest, NewPiecesShowOnlyOnceTheyAreInsideTheBoard) {
    // A short board: the new pieces start far above its top row, behind where the panel and the
    // scenery are, and must not be drawn there.
    board({"123123123", "231231231", "312312312", "123000123"});
    live();
    ASSERT_TRUE(untilRefill());
    const float top = cell(rows - 1, 0).y;
    int hiddenSeen = 0;
    for (int frame = 0; frame < 120; ++frame) {
        for (SushiSprite* piece : piecesNow()) {
            const bool inside = piece->getPositionY() <= top + 1.0f;
            EXPECT_EQ(piece->isVisible(), inside) << "frame " << frame << ", y " << piece->getPositionY();
            hiddenSeen += piece->isVisible() ? 0 : 1;
        }
        frames(1);
    }
    EXPECT_GT(hiddenSeen, 0) << "no piece fell in from above the board";
    for (SushiSprite* piece : piecesNow()) {
        EXPECT_TRUE(piece->isVisible());
    }
}
