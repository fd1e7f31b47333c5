/*
 * Plays touches on small boards and checks which drags swap pieces, how long the glide lasts and
 * what is charged for it. A test lays out a board, calls live(), drags from one cell towards
 * another and then steps frames, comparing the picture, the sprites' positions and stepLeft, which
 * starts at 20. drag() leaves the finger down, so a test either lifts it or goes on to use the
 * held touch. Twelve frames make a fifth of a second, and rows count from the bottom, so DOWN from
 * (1, 1) leads to (0, 1).
 */
#include "tests/game/board/BoardPictureFixture.h"

namespace {

const engine::Vec2 UP(0, 58);
const engine::Vec2 DOWN(0, -58);
const engine::Vec2 LEFT(-58, 0);
const engine::Vec2 RIGHT(58, 0);

// Dragging the piece at (1, 1) down into (0, 1) lines up four 2s in the top row.
const std::vector<std::string> LINE_BY_DRAG_DOWN = {"2022", "0233"};
// The same drag that makes no line anywhere.
const std::vector<std::string> NO_LINE_BY_DRAG_DOWN = {"2012", "0233"};

} // namespace

class BoardTouchTest : public BoardPictureFixture {
protected:
    // Frames until the board is idle with nothing left to refill; false if it never settles.
    bool settle(int limit = 600) {
        // A frame runs before the first check, so a call right after a drag cannot succeed without
        // stepping the board. At 60 frames a second the default limit is ten seconds.
        for (int i = 0; i < limit; ++i) {
            frames(1);
            // Stillness alone is not enough: a board whose pieces have stopped may still have a
            // refill pending.
            if (!anyPieceMoving() && !run->board().needRefill) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(BoardTouchTest, RefusedSwapsSpendNothingAndMoveNothing) {
    struct Case {
        std::string name;
        std::vector<std::string> pieces;
        std::vector<std::string> blocks;
        engine::Vec2 offset; // from the centre of (1, 1)
        int stepLeft;
    };
    std::vector<Case> cases;
    // The lock stands once on the dragged piece and once on the piece it is dragged into. The
    // pieces would line up four 2s if they swapped, so only the lock can be what refuses the drag.
    for (char lock : {'5', '7', '8', 'c'}) {
        cases.push_back({std::string("touched piece locked by ") + lock,
                         LINE_BY_DRAG_DOWN,
                         {std::string("1") + lock + "11", "1111"},
                         DOWN,
                         20});
        cases.push_back({std::string("neighbour locked by ") + lock,
                         LINE_BY_DRAG_DOWN,
                         {"1111", std::string("1") + lock + "11"},
                         DOWN,
                         20});
    }
    cases.push_back({"into a hole", {"2022", "0.33"}, {"1111", "1011"}, DOWN, 20});
    cases.push_back({"into an empty cell", {"2022", "0.33"}, {}, DOWN, 20});
    cases.push_back({"top row upwards", LINE_BY_DRAG_DOWN, {}, UP, 20});
    cases.push_back({"no moves left", LINE_BY_DRAG_DOWN, {}, DOWN, 0});
    // The offset leads to (0, 2). The pieces are those of the line-making drag, so a diagonal
    // mistaken for a plain downward drag would change the picture and cost a move.
    cases.push_back({"diagonally into a corner", {"2022", "0233"}, {}, DOWN + RIGHT, 20});
    cases.push_back(
        {"diagonally at the far corner", {"2022", "0233"}, {}, DOWN + LEFT + engine::Vec2(-20, -20), 20});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::getInstance()->reset();
        board(c.pieces, c.blocks);
        live();
        run->board().stepLeft = c.stepLeft;
        drag(cell(1, 1), cell(1, 1) + c.offset);
        // Checked at once because a swap that makes no line glides back within 24 frames, and
        // after the 30 below it would leave the same picture and the same stepLeft.
        EXPECT_FALSE(anyPieceMoving());
        frames(30);
        EXPECT_EQ(picture(), c.pieces);
        EXPECT_EQ(run->board().stepLeft, c.stepLeft);
        EXPECT_FALSE(anyPieceMoving());
        expectConsistent();
        lift(cell(1, 1));
    }
}

TEST_F(BoardTouchTest, ADragIntoEachNeighbourSwapsWithThatNeighbour) {
    struct Case {
        const char* name;
        engine::Vec2 offset;
        int row, col;
    };
    // No type appears three times, so no swap of this board can make a line.
    const std::vector<std::string> pieces = {"012", "340", "123"};
    const Case cases[] = {
        {"above", UP, 2, 1},
        {"below", DOWN, 0, 1},
        {"left", LEFT, 1, 0},
        {"right", RIGHT, 1, 2},
        {"above, near its far edge", UP + engine::Vec2(28, 28), 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::getInstance()->reset();
        board(pieces);
        live();
        // Both pieces are fetched before the drag, so the later checks follow the sprites
        // themselves and not whichever piece a cell holds by then.
        SushiSprite* centre = at(1, 1);
        SushiSprite* neighbour = at(c.row, c.col);
        drag(cell(1, 1), cell(1, 1) + c.offset);
        // The swap makes no line and will be undone, so the pieces stand in each other's cells
        // only at the turning point, twelve frames in.
        frames(12);
        EXPECT_EQ(centre->getPosition(), cell(c.row, c.col));
        EXPECT_EQ(neighbour->getPosition(), cell(1, 1));
        lift(cell(1, 1));
    }
}

TEST_F(BoardTouchTest, ASwapThatMakesALineGlidesInAFifthOfASecondAndSpendsOneMove) {
    board(LINE_BY_DRAG_DOWN);
    live();
    SushiSprite* first = at(1, 1);
    SushiSprite* second = at(0, 1);
    drag(cell(1, 1), cell(0, 1));
    // The board's cells change hands as soon as the swap is accepted, while the sprites are still
    // on their way.
    EXPECT_EQ(picture(), (std::vector<std::string>{"2222", "0033"}));
    EXPECT_EQ(run->board().stepLeft, 19);
    expectConsistent();
    // Eleven frames must fall short and the twelfth must arrive, which pins the glide to exactly
    // 12 frames.
    frames(11);
    EXPECT_NE(first->getPosition(), cell(0, 1));
    frames(1);
    EXPECT_EQ(first->getPosition(), cell(0, 1));
    EXPECT_EQ(second->getPosition(), cell(1, 1));
    lift(cell(0, 1));
    // The line clears and the board refills; none of that costs a move.
    ASSERT_TRUE(settle());
    EXPECT_EQ(run->board().stepLeft, 19);
}

TEST_F(BoardTouchTest, ASwapThatMakesNoLinePlaysOutAndBackInFourTenthsOfASecond) {
    board(NO_LINE_BY_DRAG_DOWN);
    live();
    SushiSprite* first = at(1, 1);
    SushiSprite* second = at(0, 1);
    drag(cell(1, 1), cell(0, 1));
    // Unlike a swap that stands, this one leaves the picture as it was even while the sprites are
    // gliding.
    EXPECT_EQ(picture(), NO_LINE_BY_DRAG_DOWN);
    frames(12);
    EXPECT_EQ(first->getPosition(), cell(0, 1));
    EXPECT_EQ(second->getPosition(), cell(1, 1));
    // The way back takes another twelve frames: still moving after 23 in all, at rest after 24.
    frames(11);
    EXPECT_TRUE(anyPieceMoving());
    frames(1);
    EXPECT_FALSE(anyPieceMoving());
    EXPECT_EQ(first->getPosition(), cell(1, 1));
    EXPECT_EQ(second->getPosition(), cell(0, 1));
    EXPECT_EQ(run->board().stepLeft, 20);
    expectConsistent();
}

TEST_F(BoardTouchTest, ABombSwapSetsTheBombOffAfterTheGlideEvenWhenANewTouchInterrupts) {
    for (bool interrupted : {false, true}) {
        SCOPED_TRACE(interrupted ? "a new touch during the glide" : "undisturbed");
        engine::Director::getInstance()->reset();
        board({"012", "364", "123"});
        live();
        SushiSprite* bomb = at(1, 1);
        // The bomb is still read after it has left the board, so the test holds its own reference
        // until the release below.
        bomb->retain();
        drag(cell(1, 1), cell(1, 2));
        if (interrupted) {
            lift(cell(1, 2));
            engine::Director::getInstance()->getEventDispatcher()->queueTouch(engine::TouchPhase::Began,
                                                                              cell(0, 0));
            frames(1);
            // A touch that begins during the glide must not pick up the piece at (0, 0).
            EXPECT_EQ(run->board().firstSushi, nullptr);
            frames(10);
        } else {
            frames(12);
        }
        EXPECT_TRUE(bomb->getIsNeedRemove());
        // The square around the bomb's new cell goes with it; the column beyond its reach stays.
        EXPECT_TRUE(at(0, 1)->getIsNeedRemove());
        EXPECT_TRUE(at(2, 2)->getIsNeedRemove());
        EXPECT_FALSE(at(0, 0)->getIsNeedRemove());
        EXPECT_EQ(run->board().stepLeft, 20);
        frames(30);
        EXPECT_EQ(bomb->getParent(), nullptr);
        bomb->release();
        lift(cell(0, 0));
    }
}

TEST_F(BoardTouchTest, AFingerKeptDownAfterItsPieceIsClearedSwapsNothing) {
    board(LINE_BY_DRAG_DOWN);
    live();
    // The piece under the finger goes up into the top row's line and is cleared with it.
    drag(cell(0, 1), cell(1, 1));
    ASSERT_TRUE(settle());
    // The held piece has been cleared, so the board must have let go of it before the finger moves
    // again.
    EXPECT_EQ(run->board().firstSushi, nullptr);
    // (1, 2) is right beside the cell where the finger rests, so this move would be an ordinary
    // swap if a piece were still held. stepLeft stays at 19, the cost of the first swap alone.
    engine::Director::getInstance()->getEventDispatcher()->queueTouch(engine::TouchPhase::Moved, cell(1, 2));
    frames(1);
    EXPECT_FALSE(anyPieceMoving());
    EXPECT_EQ(run->board().stepLeft, 19);
    expectConsistent();
}

TEST_F(BoardTouchTest, AFingerKeptDownCannotSwapAgainPastTheTopOfTheBoard) {
    board(NO_LINE_BY_DRAG_DOWN);
    live();
    drag(cell(1, 1), cell(0, 1));
    // Longer than the 24 frames of the swap and its return, so the piece is back at (1, 1) with
    // the finger still down.
    frames(30);
    ASSERT_FALSE(anyPieceMoving());
    // Above the top row there is nobody to swap with, least of all the piece below.
    engine::Director::getInstance()->getEventDispatcher()->queueTouch(engine::TouchPhase::Moved,
                                                                      cell(1, 1) + UP);
    frames(1);
    EXPECT_FALSE(anyPieceMoving());
    EXPECT_EQ(picture(), NO_LINE_BY_DRAG_DOWN);
}
