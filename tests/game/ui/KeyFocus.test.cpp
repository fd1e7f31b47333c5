#include "tests/game/level/LevelPlayFixture.h"

#include "engine/ui/Widget.h"

class KeyFocusTest : public LevelPlayFixture {};

TEST_F(KeyFocusTest, ThePauseMenusButtonsAreReachedWithTabAndPressedWithEnter) {
    GameRun* level = readyLevel();
    ASSERT_NE(level, nullptr);
    key(engine::KeyCode::Pause);
    frames(20); // the pop-in
    ASSERT_TRUE(pauseMenuShows(level));
    key(engine::KeyCode::Tab); // the highlight on the first button, "Resume"
    key(engine::KeyCode::Left);
    key(engine::KeyCode::Right); // round the buttons and back
    EXPECT_EQ(level->keyCursor, nullptr) << "the keys reached the board under the menu";
    key(engine::KeyCode::Select);
    frames(2);
    EXPECT_EQ(running(), level->getScene());
}

TEST_F(KeyFocusTest, TheExitQuestionIsAnsweredWithTheKeys) {
    launch();
    key(engine::KeyCode::Back);
    frames(20);
    ASSERT_EQ(engine::Director::getInstance()->getSceneStackSize(), 2u);
    key(engine::KeyCode::Tab); // "Exit", left of "Cancel"
    key(engine::KeyCode::Tab); // "Cancel"
    key(engine::KeyCode::Select);
    frames(2);
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 1u);
    EXPECT_FALSE(MenuLayer::isShowExitIng);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
}
