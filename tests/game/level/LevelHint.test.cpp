/*
 * Checks when the hint of a possible swap appears and when it must stay away. Each test brings a
 * level to the point where it takes input, lets game time pass without a move, and then looks at
 * the level's hint node.
 */
#include "tests/game/level/LevelPlayFixture.h"

#include "game/data/GameData.h"

class LevelHintTest : public LevelPlayFixture {};

TEST_F(LevelHintTest, ABoardLeftAloneForFiveSecondsShowsASwapUntilTheNextTouch) {
    GameRun* level = readyLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(settle(level));
    seconds(4.5f);
    EXPECT_EQ(level->hint.hintNode, nullptr) << "shown too soon";
    // Together the two waits make 5.5 s, so the checks stand on either side of the five-second
    // mark.
    seconds(1.0f);
    ASSERT_NE(level->hint.hintNode, nullptr);
    EXPECT_EQ(level->hint.hintNode->getChildren().size(), 2u);
    EXPECT_EQ(level->board().stepLeft, 20) << "the hint played a move";
    tap(engine::Vec2(20, 300)); // anywhere
    EXPECT_EQ(level->hint.hintNode, nullptr);
}

TEST_F(LevelHintTest, NoHintUnderThePauseMenuOrDuringABonusWaveOrWhenSwitchedOff) {
    GameRun* level = readyLevel();
    ASSERT_NE(level, nullptr);
    level->stopView();
    seconds(8.0f);
    EXPECT_EQ(level->hint.hintNode, nullptr);
    level->resumeFromPause();
    frames(2);

    // Eight seconds is well past the time after which an idle board shows its hint.
    level->isJiangLi = true; // a wave picks its pieces
    seconds(8.0f);
    EXPECT_EQ(level->hint.hintNode, nullptr);
    level->isJiangLi = false;

    GameData::getInstance()->saveHintOn(false);
    seconds(8.0f);
    EXPECT_EQ(level->hint.hintNode, nullptr);
    GameData::forget(); // read again from the store, as the next start does
    EXPECT_FALSE(GameData::getInstance()->getHintOn()) << "the setting was not kept";
}
