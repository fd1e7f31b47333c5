/*
 * Covers the lessons that teach a swap or a button on a level. One fixture draws small boards by
 * hand, partly with a Teach layer added by the test, to probe which touches a lesson lets through
 * and when it opens at all. The other plays levels from the level file until they are ready and
 * their lesson shows. The current level, the teaching flag and the saved progress outlast a scene,
 * so the tests set or clear them before the cases that depend on them.
 */
#include "tests/game/board/BoardPictureFixture.h"

#include "engine/base/KeyValueStore.h"
#include "game/data/GameData.h"
#include "game/data/readJson.h"
#include "game/level/Teach.h"

class LevelLessonsTest : public BoardPictureFixture {};

TEST_F(LevelLessonsTest, TheLessonAllowsOnlyItsOwnSwapAndEndsWithIt) {
    // Swapping (0, 1) with (0, 2) lines up columns 1 and 2; swapping (0, 2) with (0, 3) column 3.
    const std::vector<std::string> pieces = {"4212", "4212", "0123"};
    struct Case {
        const char* name;
        int level;
        int fromCol;
        bool claimed;
        bool swapped;
    };
    // Dragging column 2 to column 3 would line up three pieces, so when that case spends no move
    // it is the lesson that refused it, not the matching rules. Its touch starts on a covered
    // cell, which is why a piece is claimed all the same.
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
        // The rectangle is given by its centre, here the midpoint of the two cells, and is twice
        // as wide as high to cover the pair.
        teach->coverRect = engine::Rect((left.x + right.x) / 2, left.y, 116, 58);
        run->addChild(teach, 10, Teach::TAG);

        drag(cell(0, c.fromCol), cell(0, c.fromCol + 1));
        EXPECT_EQ(run->board().firstSushi != nullptr, c.claimed);
        // A board starts with 20 moves here, and the lesson's own swap is paid for like any other.
        EXPECT_EQ(run->board().stepLeft, c.swapped ? 19 : 20);
        EXPECT_EQ(run->getChildByTag(Teach::TAG) == nullptr, c.swapped);
        EXPECT_EQ(Teach::teaching, !c.swapped);
        if (c.swapped) {
            EXPECT_TRUE(GameData::getInstance()->getTeachbool(0));
        } else {
            EXPECT_FALSE(anyPieceMoving());
        }
        lift(cell(0, c.fromCol + 1));
        // Three of the four cases leave their lesson open, so the static flag is cleared by hand
        // before the next one.
        Teach::teaching = false;
    }
}

// A rectangle of 40 by 20 around (100, 200) spans x from 80 to 120 and y from 190 to 210. The
// lower bounds belong to it and the upper ones do not, so (80, 190) is inside while (120, 200) and
// (100, 210) are outside.
TEST_F(LevelLessonsTest, TheLessonRectangleHoldsItsLeftAndBottomEdgesOnly) {
    const engine::Rect rect(100, 200, 40, 20); // centre (100, 200)
    EXPECT_TRUE(Board::pointInRect(engine::Vec2(80, 190), rect));
    EXPECT_TRUE(Board::pointInRect(engine::Vec2(119.9f, 209.9f), rect));
    EXPECT_FALSE(Board::pointInRect(engine::Vec2(120, 200), rect));
    EXPECT_FALSE(Board::pointInRect(engine::Vec2(100, 210), rect));
    EXPECT_FALSE(Board::pointInRect(engine::Vec2(79.9f, 200), rect));
}

// The first levels of the level file on a fresh save, played until their lesson shows.
class LessonLevelTest : public BoardPictureFixture {
protected:
    void SetUp() override {
        BoardPictureFixture::SetUp();
        readJson::readandCreat("data.json");
    }
    // Starts the level with this index, counted from 0, and runs frames until it takes input, at
    // most 20 * 60 = 1200 of them. The level is returned even if it did not get ready in that
    // time, and null if none came up, so callers check the pointer and what they need of its
    // state.
    GameRun* openLevel(int index) {
        GameRun::curlev = index;
        engine::Director::getInstance()->runWithScene(GameRun::createScene());
        GameRun* level = GameRun::gameRun;
        for (int i = 0; level && !level->board().isReady && i < 20 * 60; ++i) {
            frames(1);
        }
        frames(2);
        return level;
    }
    Teach* lesson(GameRun* level) const { return dynamic_cast<Teach*>(level->getChildByTag(Teach::TAG)); }
    // The button's position is relative to the panel, so it is converted to a place on screen
    // before the tap.
    void pressPanel(GameRun* level, int tag) {
        engine::Node* button = level->rootLayout->getChildByTag(tag);
        ASSERT_NE(button, nullptr);
        tap(level->rootLayout->convertToWorldSpace(button->getPosition()));
    }
    void swipe(const engine::Vec2& from, const engine::Vec2& to) {
        drag(from, to);
        lift(to);
    }
    bool fixedBoard(GameRun* level) const {
        for (int r = 0; r < level->board().rowNum; ++r) {
            for (int c = 0; c < level->board().colNum; ++c) {
                const SushiSprite* piece = level->board().sushiAt(r, c);
                // The lesson's table holds each piece type plus one: an entry of 3 wants type 2,
                // and an entry of 0 gives -1, which matches an empty cell.
                const int want = LevelLessons::zhenxinteach[r][c] - 1;
                if ((piece ? static_cast<int>(piece->getSuShiIconTypeId()) : -1) != want) {
                    return false;
                }
            }
        }
        return true;
    }
};

TEST_F(LessonLevelTest, TheFirstLevelTeachesItsSwapOnItsFixedBoardFromEitherPieceAndOnlyOnce) {
    // The lesson's pair is columns 1 and 2 of row 0. As 3 - from is the other column of the two,
    // each pass swaps the same pair from a different side.
    for (int from : {1, 2}) {
        SCOPED_TRACE(from);
        engine::Director::getInstance()->reset();
        // Each pass needs a fresh save, or the second would find the lesson already done. The
        // store is closed before its file is removed, and the path is set again before the level
        // opens.
        engine::KeyValueStore::getInstance().close();
        std::remove(savePath.c_str());
        engine::KeyValueStore::getInstance().setPath(savePath);
        GameValues::reset();
        GameRun* level = openLevel(0);
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(level->board().rowNum, 5);
        ASSERT_EQ(level->board().colNum, 6);
        EXPECT_TRUE(fixedBoard(level));
        Teach* teach = lesson(level);
        ASSERT_NE(teach, nullptr);
        EXPECT_FLOAT_EQ(teach->coverRect.size.width, 116);
        EXPECT_FLOAT_EQ(teach->coverRect.size.height, 58);
        swipe(level->board().positionOfItem(1, from),
              level->board().positionOfItem(2, from)); // outside the cover
        // The swipe from row 1 to row 2 starts outside the cover, so it must spend nothing and
        // leave the lesson in place for the next swipe.
        EXPECT_EQ(level->board().stepLeft, level->board().stepNum);
        swipe(level->board().positionOfItem(0, from), level->board().positionOfItem(0, 3 - from));
        EXPECT_EQ(level->board().stepLeft, level->board().stepNum - 1);
        EXPECT_EQ(lesson(level), nullptr);
        EXPECT_TRUE(GameData::getInstance()->getTeachbool(0));
    }
    engine::Director::getInstance()->reset();
    // Fixes the drand48 sequence, so that a random deal cannot equal the fixed board by chance in
    // one run and differ in the next.
    srand48(3);
    GameRun* again = openLevel(0);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(fixedBoard(again));
    seconds(2.0f);
    EXPECT_EQ(lesson(again), nullptr);
}

TEST_F(LessonLevelTest, AButtonLessonGivesItsPropArmsItAndIsSavedWithItsGift) {
    struct Case {
        const char* name;
        int level;
        int prop;
        int ownedBefore;
        int ownedAfter;
        bool done;
    };
    // A lesson is recorded only together with its gift. In the first case the count falls from 1
    // to 0, so nothing was given and nothing is recorded; in the third the gift makes up for the
    // use, so the count stays at 5 and the lesson is recorded.
    const Case cases[] = {
        {"the spoon lesson with one spoon owned", 1, 0, 1, 0, false},
        {"the spoon lesson with none", 1, 0, 0, 0, true},
        {"the eat-bean lesson with five owned", 2, 1, 5, 5, true},
        {"the Rugt lesson", 4, 3, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::getInstance()->reset();
        GameData* data = GameData::getInstance();
        // savePropNum takes a change, not a total. The difference brings the count to ownedBefore
        // whatever earlier cases left: with 0 owned and 5 wanted it adds 5.
        data->savePropNum(c.prop, c.ownedBefore - data->getPropNum(c.prop));
        GameRun* level = openLevel(c.level);
        ASSERT_NE(level, nullptr);
        ASSERT_NE(lesson(level), nullptr);
        // The prop buttons carry every second tag from 63: prop 0 has 63, prop 1 has 65 and prop 3
        // has 69.
        EXPECT_EQ(Teach::curteachIndex, 63 + 2 * c.prop);
        pressPanel(level, 63 + 2 * c.prop);
        EXPECT_EQ(data->getPropNum(c.prop), c.ownedAfter);
        EXPECT_EQ(level->propOn[c.prop], c.prop != 3); // Rugt acts at once
        EXPECT_EQ(data->getTeachbool(c.level), c.done);
        EXPECT_EQ(lesson(level), nullptr);
        EXPECT_FALSE(Teach::teaching);
    }
}

TEST_F(LessonLevelTest, ABoardTouchThePauseButtonAndTheOtherPropsAreRefusedDuringAButtonLesson) {
    // With three of prop 1 in stock, a refused press further down is due to the lesson and not to
    // an empty stock.
    GameData::getInstance()->savePropNum(1, 3);
    GameRun* level = openLevel(1);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(lesson(level), nullptr);
    swipe(level->board().positionOfItem(2, 2), level->board().positionOfItem(2, 3));
    EXPECT_EQ(level->board().stepLeft, level->board().stepNum);
    EXPECT_EQ(level->board().firstSushi, nullptr);
    EXPECT_NE(lesson(level), nullptr);
    pressPanel(level, 61);
    frames(2);
    EXPECT_EQ(level->pauseScene, nullptr);
    EXPECT_NE(lesson(level), nullptr);
    pressPanel(level, 65);
    EXPECT_FALSE(level->propOn[1]);
    EXPECT_EQ(GameData::getInstance()->getPropNum(1), 3);
    EXPECT_NE(lesson(level), nullptr);
}

TEST_F(LevelLessonsTest, ALessonThatCouldNeverBeCompletedIsNotOpened) {
    struct Case {
        const char* name;
        int level;
        std::vector<std::string> pieces;
        bool opens;
    };
    // The board lesson needs both cells of its pair, (0, 1) and (0, 2), and the second board has a
    // hole at (0, 1). The drawn boards have no panel, so a button lesson would wait for a press
    // that cannot come.
    const Case cases[] = {
        {"the board lesson with its pieces", 0, {"0123", "1230", "2301"}, true},
        {"the board lesson with a hole in its cover", 0, {"0123", "1230", "2.01"}, false},
        {"a button lesson without a panel", 2, {"0123", "1230", "2301"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::getInstance()->reset();
        // The first case opens a lesson and so leaves the flag set; without this the next case
        // would start as if one were showing.
        Teach::teaching = false;
        GameRun::curlev = c.level;
        board(c.pieces);
        run->lessons.teachOFFAndON(0);
        EXPECT_EQ(run->getChildByTag(Teach::TAG) != nullptr, c.opens);
        EXPECT_EQ(Teach::teaching, c.opens);
    }
}

TEST_F(LessonLevelTest, NeitherThePauseKeyNorALostFocusPausesALessonAndNothingOfItOutlivesItsLevel) {
    // Marks the first level's own lesson as done. When that level is opened at the end, a lesson
    // or a locked button there can only be left over from the spoon lesson.
    GameData::getInstance()->saveTeachbool(0);
    GameRun* level = openLevel(1); // the spoon lesson shows
    ASSERT_NE(level, nullptr);
    ASSERT_NE(lesson(level), nullptr);
    for (engine::KeyCode key : {engine::KeyCode::Pause, engine::KeyCode::FocusLost}) {
        engine::Director::getInstance()->getEventDispatcher()->queueKeyReleased(key);
        frames(2);
        EXPECT_EQ(level->pauseScene, nullptr);
    }
    engine::Director::getInstance()->getEventDispatcher()->queueKeyReleased(engine::KeyCode::FocusGained);
    frames(1);

    // The level is left with its lesson still up; the next level is played as if no lesson had been.
    GameRun::gotoSelectView(0);
    seconds(2.0f);
    EXPECT_FALSE(Teach::teaching);
    GameRun* next = openLevel(0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(lesson(next), nullptr);
    pressPanel(next, LayoutTags::LevelPanel::PAUSE);
    frames(2);
    EXPECT_NE(next->pauseScene, nullptr) << "the pause button stayed locked";
}
