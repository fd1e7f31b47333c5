/*
 * Drives the menu, the map and the level dialog with key releases alone, as a player without mouse
 * or touch would. A test brings a screen up, sends keys through the Director's event dispatcher,
 * and reads the result from the running layer: its highlighted level, its scroll offset, its open
 * dialog, or the number of scenes on the stack. Progress lives in the shared save data and in the
 * static current level, so both are set before the map is built.
 */
#include "tests/game/screens/ScreensFixture.h"

#include "engine/ui/SceneReader.h"
#include "game/level/GameRun.h"
#include "game/screens/GameSelect.h"
#include "game/screens/Help.h"
#include "game/screens/MenuLayer.h"

// The menu and the map with the keyboard or a pad alone.
class GameSelectKeysTest : public ScreensFixture {
protected:
    // The release is only queued here; the frame that follows delivers it, so a caller can check
    // the result at once.
    void key(engine::KeyCode code) {
        engine::Director::getInstance()->getEventDispatcher()->queueKeyReleased(code);
        frames(1);
    }
    // Opens levels 0 to openLevels - 1 and makes `at` the current level before the map scene is
    // created. The result is null when the map did not become the running layer, so callers assert
    // on it first.
    GameSelect* openMap(int openLevels, int at) {
        for (int level = 0; level < openLevels; ++level) {
            data->saveLevelOpen(level);
        }
        GameRun::curlev = at;
        launch();
        engine::Director::getInstance()->replaceScene(GameSelect::createScene());
        frames(2);
        return runningLayer<GameSelect>();
    }
    // Where the level's button is on the screen, from the bottom of the design area.
    static float onScreen(GameSelect* map, int level) {
        // Buttons keep their place inside the layout and scrolling moves the layout, so the two
        // offsets add up: a button at 1200 in a layout scrolled to -500 stands at 700.
        return map->rootLayout->getChildByTag(LayoutTags::Map::levelButton(level))->getPositionY() +
               map->rootLayout->getPositionY();
    }
};

TEST_F(GameSelectKeysTest, FromTheMenuToALevelWithTheKeysAlone) {
    launch();
    seconds(4.0f);             // the opening
    key(engine::KeyCode::Tab); // the highlight on Play, the first button
    key(engine::KeyCode::Select);
    seconds(1.0f);
    GameSelect* map = runningLayer<GameSelect>();
    ASSERT_NE(map, nullptr) << "Enter on Play did not open the map";
    seconds(1.0f);
    key(engine::KeyCode::Select); // shows the highlight on level 1
    EXPECT_EQ(map->keyFocus, 0);
    key(engine::KeyCode::Select);
    frames(20);
    ASSERT_NE(map->twoView, nullptr) << "Enter did not open the level's dialog";
    key(engine::KeyCode::Select); // the highlight starts on Play
    key(engine::KeyCode::Select);
    seconds(1.0f);
    EXPECT_NE(runningLayer<GameRun>(), nullptr) << "Enter on Play did not start the level";
}

TEST_F(GameSelectKeysTest, TheArrowsWalkTheOpenLevelsAndTheMapFollows) {
    GameSelect* map = openMap(41, 0);
    ASSERT_NE(map, nullptr);
    seconds(1.0f);
    auto* first = map->rootLayout->getChildByTag(LayoutTags::Map::levelButton(0));
    // Taken before any key, because the highlight enlarges the button and must give back exactly
    // this size when it leaves.
    const float own = first->getScale();
    key(engine::KeyCode::Down); // the first key: the highlight on level 1, where the map stands
    key(engine::KeyCode::Down); // nothing before level 1
    EXPECT_EQ(map->keyFocus, 0);
    EXPECT_GT(first->getScale(), own);
    // Right and Up both step to the next level. Forty steps lead from index 0 to 40, the last of
    // the 41 open levels, and the other ten must change nothing.
    for (int i = 0; i < 50; ++i) {
        key(i % 2 ? engine::KeyCode::Up : engine::KeyCode::Right);
        EXPECT_GT(onScreen(map, map->keyFocus), 0.0f) << "level " << map->keyFocus + 1 << " out of sight";
        EXPECT_LT(onScreen(map, map->keyFocus), 960.0f - 150.0f)
            << "level " << map->keyFocus + 1 << " under the bar";
    }
    EXPECT_EQ(map->keyFocus, 40) << "the highlight went past the last open level";
    EXPECT_FLOAT_EQ(first->getScale(), own) << "level 1 kept the highlight's size";
    // One step back from index 40 gives 39, which the dialog writes as level "40" because the
    // player's numbers start at 1.
    key(engine::KeyCode::Left);
    key(engine::KeyCode::Select);
    frames(20);
    ASSERT_NE(map->twoView, nullptr);
    EXPECT_EQ(GameRun::curlev, 39);
    EXPECT_EQ(text(map->twoView, LayoutTags::PreLevel::LEVEL), "40");
    // The dialog takes the keys now: the back key closes it, not the game.
    key(engine::KeyCode::Back);
    frames(20);
    EXPECT_EQ(map->twoView, nullptr);
    // A question about quitting would be a second scene on the stack.
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 1u);
}

TEST_F(GameSelectKeysTest, PagesAndTheWheelScrollTheMapWithinItsEnds) {
    GameSelect* map = openMap(1, 0);
    ASSERT_NE(map, nullptr);
    seconds(1.0f);
    // Zero is the end of the map where level 1 is. Scrolling towards higher levels makes the
    // position negative, down to LOWEST.
    ASSERT_EQ(map->rootLayout->getPositionY(), 0);
    key(engine::KeyCode::ScrollDown); // towards level 1, which is on the first screen already
    EXPECT_EQ(map->rootLayout->getPositionY(), 0);
    key(engine::KeyCode::ScrollUp);
    const float step = -map->rootLayout->getPositionY();
    EXPECT_GT(step, 50.0f);
    key(engine::KeyCode::PageUp);
    // The offset still holds the one wheel step from before, so passing four steps means the page
    // alone moved more than three.
    EXPECT_GT(-map->rootLayout->getPositionY(), 4 * step) << "a page is several steps of the wheel";
    for (int i = 0; i < 10; ++i) {
        key(engine::KeyCode::PageUp);
    }
    // Exact equality: pages beyond the end are cut off at LOWEST, with no overshoot left over.
    EXPECT_EQ(map->rootLayout->getPositionY(), GameSelect::LOWEST);
    key(engine::KeyCode::PageDown);
    EXPECT_GT(map->rootLayout->getPositionY(), GameSelect::LOWEST);
    seconds(1.0f);
    EXPECT_GT(map->rootLayout->getPositionY(), GameSelect::LOWEST) << "the map slid back by itself";
}

TEST_F(GameSelectKeysTest, HelpClosesWithTheBackKeyAndHoldsTheMenusKeysWhileItShows) {
    launch();
    seconds(4.0f);
    auto* menu = runningLayer<MenuLayer>();
    auto* layout =
        engine::SceneReader::getLayoutComponent(menu->sceneRoot->getChildByTag(LayoutTags::MenuScene::MENU));
    press(layout, LayoutTags::Menu::HELP);
    seconds(0.5f);
    // Help is a direct child of the menu layer and is found by its type, so the same check serves
    // before and after closing.
    auto helpOpen = [menu] {
        for (engine::Node* child : menu->getChildren()) {
            if (dynamic_cast<Help*>(child)) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(helpOpen());
    key(engine::KeyCode::Tab);
    key(engine::KeyCode::Tab);
    EXPECT_FLOAT_EQ(layout->getChildByTag(LayoutTags::Menu::HELP)->getScale(), 1.0f)
        << "the keys walked the menu under the help page";
    key(engine::KeyCode::Back);
    seconds(0.5f);
    EXPECT_FALSE(helpOpen());
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 1u) << "the back key also asked to quit";
    key(engine::KeyCode::Back); // on the menu itself: the question
    frames(1);
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 2u);
}
