#include "tests/game/level/LevelPlayFixture.h"

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "game/ui/KeyFocus.h"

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
    EXPECT_EQ(level->keyboard.keyCursor, nullptr) << "the keys reached the board under the menu";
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

TEST_F(KeyFocusTest, TheHighlightGrowsAButtonFromItsOwnScaleAndGivesItBack) {
    // Buttons drawn smaller or larger than their pictures in their layout: the highlight is a
    // little larger than each one's own scale, never a scale of its own.
    launch();
    engine::Widget* layout = engine::Widget::create();
    const float own[] = {0.8f, 1.25f, 1.0f};
    std::vector<engine::Button*> buttons;
    for (int i = 0; i < 3; ++i) {
        engine::Button* button = engine::Button::create();
        button->setPosition(engine::Vec2(100.0f, 800.0f - 200.0f * static_cast<float>(i)));
        button->setScale(own[i]);
        layout->addChild(button);
        buttons.push_back(button);
    }
    running()->addChild(layout);
    KeyFocus::attach(layout, layout);
    const float grown = 1.12f;
    for (int step = 0; step < 4; ++step) {
        key(engine::KeyCode::Tab);
        const int focused = step % 3;
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(buttons[static_cast<std::size_t>(i)]->getScale(),
                            own[i] * (i == focused ? grown : 1.0f))
                << "step " << step << ", button " << i;
        }
    }
}
