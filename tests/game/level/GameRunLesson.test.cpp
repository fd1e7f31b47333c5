/*
 * Checks which drags a board accepts while a Teach layer lies over it, and which edges the
 * lesson's rectangle counts as inside. The first test rebuilds one board per case, lays the lesson
 * over cells (0, 1) and (0, 2), drags one cell to the right and reads how far the drag got: no
 * piece claimed, a piece claimed, or a swap that spends a move and ends the lesson.
 */
#include "tests/game/board/BoardPictureFixture.h"

#include "game/data/GameData.h"
#include "game/level/Teach.h"

class GameRunLessonTest : public BoardPictureFixture {};

TEST_F(GameRunLessonTest, TheLessonAllowsOnlyItsOwnSwapAndEndsWithIt) {
    // Swapping (0, 1) with (0, 2) lines up columns 1 and 2; swapping (0, 2) with (0, 3) column 3.
    const std::vector<std::string> pieces = {"4212", "4212", "0123"};
    struct Case {
        const char* name;
        int level;
        int fromCol;
        bool claimed;
        bool swapped;
    };
    const Case cases[] = {
        {"touch outside the lesson's cells", 0, 3, false, false},
        {"swap with a piece outside them", 0, 2, true, false},
        {"the lesson's swap", 0, 1, true, true},
        {"a lesson showing on another level", 4, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::getInstance()->reset();
        GameRun::curlev = c.level;
        board(pieces);
        live();
        Teach* teach = Teach::create(nullptr, -1);
        const engine::Vec2 left = cell(0, 1);
        const engine::Vec2 right = cell(0, 2);
        // The rectangle's origin is its centre, so the midpoint of the two cells covers both.
        teach->coverRect = engine::Rect((left.x + right.x) / 2, left.y, 116, 58);
        run->addChild(teach, 10, Teach::TAG);

        drag(cell(0, c.fromCol), cell(0, c.fromCol + 1));
        EXPECT_EQ(run->firstSushi != nullptr, c.claimed);
        EXPECT_EQ(run->stepLeft, c.swapped ? 19 : 20);
        EXPECT_EQ(run->getChildByTag(Teach::TAG) == nullptr, c.swapped);
        EXPECT_EQ(Teach::teaching, !c.swapped);
        if (c.swapped) {
            EXPECT_TRUE(GameData::getInstance()->getTeachbool(0));
        } else {
            EXPECT_FALSE(anyPieceMoving());
        }
        lift(cell(0, c.fromCol + 1));
        // The flag is static and a refused drag leaves it true, so it is put back before the next
        // case.
        Teach::teaching = false;
    }
}

TEST_F(GameRunLessonTest, TheLessonRectangleHoldsItsLeftAndBottomEdgesOnly) {
    // Half of 40 by 20 to each side gives x from 80 to 120 and y from 190 to 210.
    const engine::Rect rect(100, 200, 40, 20); // centre (100, 200)
    EXPECT_TRUE(GameRun::pointInRect(engine::Vec2(80, 190), rect));
    EXPECT_TRUE(GameRun::pointInRect(engine::Vec2(119.9f, 209.9f), rect));
    EXPECT_FALSE(GameRun::pointInRect(engine::Vec2(120, 200), rect));
    EXPECT_FALSE(GameRun::pointInRect(engine::Vec2(100, 210), rect));
    EXPECT_FALSE(GameRun::pointInRect(engine::Vec2(79.9f, 200), rect));
}
