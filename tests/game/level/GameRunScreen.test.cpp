/*
 * Checks the level as a screen: its number and background, the wait before it takes input, the
 * pause menu and the room its labels have. The tests that need a playable level get it from
 * readyLevel, which runs frames until the goals have been presented. Pausing puts a scene of its
 * own over the level, so the tests look for the menu in the running scene and for the level
 * through the pointer they kept. Buttons are mostly pressed by tapping their place on screen, and
 * frames must then run for the scene to change.
 */
#include "tests/game/board/BoardFixture.h"

#include "engine/core/EventDispatcher.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/audio/Audio.h"
#include "game/data/GameData.h"
#include "game/ui/LayoutTags.h"

class GameRunScreenTest : public BoardFixture {
protected:
    // A level of the test's own, launched and played until it takes input.
    GameRun* readyLevel() {
        launch();
        addPlainLevel(6, 6, 4, {{1, 30}});
        GameRun* level = runLevel();
        // Gives up after 20 seconds of frames, so a level that never becomes ready yields null and
        // the caller's assertion stops the test.
        for (int i = 0; level && !level->board().isReady && i < 20 * 60; ++i) {
            frames(1);
        }
        return level && level->board().isReady ? level : nullptr;
    }
    // Taps the button of layout with tag where it is on screen.
    void press(engine::Node* layout, int tag) {
        engine::Node* button = layout ? layout->getChildByTag(tag) : nullptr;
        ASSERT_NE(button, nullptr) << "no button " << tag;
        tap(layout->convertToWorldSpace(button->getPosition()));
    }
    // The pause menu's layout in the scene on screen, or null.
    engine::Node* pauseMenu() {
        for (engine::Node* child : running()->getChildren()) {
            // The menu is recognised by its resume button; while the level itself is on screen the
            // search ends with null.
            if (child->getChildByTag(LayoutTags::Pause::RESUME)) {
                return child;
            }
        }
        return nullptr;
    }
};

TEST_F(GameRunScreenTest, TheLevelScreenShowsTheLevelNumberOverTheBackground) {
    const struct {
        int level;
        int labelTag;
    } cases[] = {{4, 1010}, {14, 1675}};
    // The two levels carry their number on labels with different tags.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        GameRun::curlev = c.level;
        GameRun* run = standaloneLevel();
        ASSERT_NE(run, nullptr);
        ASSERT_NE(run->rootLayout, nullptr);
        EXPECT_EQ(run->rootLayout->getParent(), run);
        EXPECT_EQ(run->rootLayout->getLocalZOrder(), 2);
        auto* label = dynamic_cast<engine::Text*>(run->rootLayout->getChildByTag(c.labelTag));
        ASSERT_NE(label, nullptr);
        // curlev counts from 0 and the label from 1, so curlev 4 shows "5".
        EXPECT_EQ(label->getString(), std::to_string(c.level + 1));
        bool background = false;
        for (engine::Node* child : run->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getFile() == "background.png") {
                // With its anchor at the top left corner, the picture hangs down from (0, 960),
                // and the order of -2 keeps it behind the layout at 2.
                background = child->getLocalZOrder() == -2 && child->getPosition() == engine::Vec2(0, 960) &&
                             child->getAnchorPoint() == engine::Vec2(0, 1);
            }
        }
        EXPECT_TRUE(background);
    }
}

TEST_F(GameRunScreenTest, TheLevelTakesNoInputUntilTheGoalsHaveBeenPresented) {
    addPlainLevel(6, 6, 4, {{1, 30}, {2, 30}});
    GameRun* level = runLevel();
    ASSERT_NE(level, nullptr);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    seconds(4.0f); // the goal panel shows
    ASSERT_NE(level->getChildByTag(LayoutTags::LevelScene::GOAL_PANEL), nullptr);
    const engine::Vec2 piece = level->board().positionOfItem(2, 2);
    dispatcher->queueTouch(engine::TouchPhase::Began, piece);
    frames(1);
    // The touch fell on a piece while the goal panel was up, and no piece was picked.
    EXPECT_EQ(level->board().firstSushi, nullptr);
    dispatcher->queueTouch(engine::TouchPhase::Ended, piece);
    frames(1);

    // The panel goes after 3 s, then the two icons spin in half a second apart.
    seconds(2.5f);
    // About six and a half seconds in, the icons are still arriving; a second later the level must
    // be ready.
    EXPECT_FALSE(level->board().isReady);
    seconds(1.0f);
    EXPECT_TRUE(level->board().isReady);
    EXPECT_EQ(level->getChildByTag(LayoutTags::LevelScene::GOAL_PANEL), nullptr);
    for (int i = 0; i < 2; ++i) {
        auto* count = dynamic_cast<engine::LabelAtlas*>(
            level->rootLayout->getChildByTag(LayoutTags::LevelScene::goalCount(i)));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->getString(), "0");
    }
    // The goals are numbered from 0, so these 7 go to the second one.
    level->addIconNum(7, 1);
    EXPECT_EQ(dynamic_cast<engine::LabelAtlas*>(
                  level->rootLayout->getChildByTag(LayoutTags::LevelScene::goalCount(1)))
                  ->getString(),
              "7");
}

TEST_F(GameRunScreenTest, ThePauseMenuStopsTheLevelUntilItIsResumed) {
    GameRun* level = readyLevel();
    ASSERT_NE(level, nullptr);
    int fired = 0;
    // The probe is due half a second into the level's own time. Three seconds under the menu are
    // ample for it to fire if that time were still running.
    level->scheduleOnce([&fired](float) { ++fired; }, 0.5f, "probe");
    press(level->rootLayout, LayoutTags::LevelPanel::PAUSE);
    frames(1);
    ASSERT_NE(running(), level->getScene());
    ASSERT_NE(pauseMenu(), nullptr);
    EXPECT_EQ(level->pauseScene, running());
    seconds(3.0f);
    EXPECT_EQ(fired, 0) << "a level timer ran under the pause menu";

    press(pauseMenu(), LayoutTags::Pause::RESUME);
    frames(1);
    EXPECT_EQ(running(), level->getScene());
    // The wait after resuming is just over the probe's half second, and the timer must fire once,
    // not make up for the time spent paused.
    seconds(0.6f);
    EXPECT_EQ(fired, 1);
}

TEST_F(GameRunScreenTest, ThePauseMenusSwitchesShowAndSwitchTheMusicAndTheSoundEffects) {
    GameRun* level = readyLevel();
    ASSERT_NE(level, nullptr);
    // The flag reads the other way round from its name: false means that the music is off. The
    // switch is bright while its sound is off.
    Audio::isNoMusic = false; // music off
    level->stopView();
    frames(1);
    auto* music = dynamic_cast<engine::Widget*>(pauseMenu()->getChildByTag(LayoutTags::Pause::MUSIC));
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isBright());
    EXPECT_FALSE(pauseMenu()->getChildByTag(LayoutTags::Pause::HELP)->isVisible());
    seconds(0.5f);
    press(pauseMenu(), LayoutTags::Pause::MUSIC);
    EXPECT_TRUE(Audio::isNoMusic);
    EXPECT_FALSE(music->isBright());

    // The sound effects' switch beside it, the same way round, kept with the progress.
    auto* sound = dynamic_cast<engine::Widget*>(pauseMenu()->getChildByTag(LayoutTags::Pause::SOUND));
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->isBright());
    press(pauseMenu(), LayoutTags::Pause::SOUND);
    // Unlike the music's flag, this one means what it says: false is off.
    EXPECT_FALSE(Audio::isEffectsOn);
    EXPECT_FALSE(GameData::getInstance()->getEffectsOn());
    EXPECT_TRUE(sound->isBright());
    press(pauseMenu(), LayoutTags::Pause::SOUND);
    // Switching back on leaves the static flag as the test found it.
    EXPECT_TRUE(Audio::isEffectsOn);
}

TEST_F(GameRunScreenTest, LeavingThroughThePauseMenuOpensTheMapInPlaceOfTheLevel) {
    GameRun* level = readyLevel();
    ASSERT_NE(level, nullptr);
    level->stopView();
    seconds(0.5f);
    press(pauseMenu(), LayoutTags::Pause::MAP);
    seconds(1.0f);
    EXPECT_NE(runningLayer<GameSelect>(), nullptr);
    // A stack of one shows that the map replaced both the level and the pause scene and was not
    // laid on top of them.
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 1u);
    // The static pointer to the current level must not outlive the level it pointed to.
    EXPECT_EQ(GameRun::gameRun, nullptr);
}

TEST_F(GameRunScreenTest, TheNumbersFitTheScreenAtTheLargestValuesTheGameReaches) {
    launch();
    struct Label {
        const char* file;
        int tag;
        const char* text;
        float right; // the inner edge of the panel the label sits on
    };
    const Label labels[] = {
        {LayoutTags::GamePanel::FILE, LayoutTags::GamePanel::SCORE_PERCENT, "999%", 522},
        {LayoutTags::GamePanel::FILE, LayoutTags::GamePanel::MOVES, "99", 522},
        {LayoutTags::GamePanel::FILE, LayoutTags::GamePanel::LEVEL, "75", 522},
        {LayoutTags::GamePanel::FILE, LayoutTags::LevelPanel::propLabel(4), "999", 536},
        {LayoutTags::BossPanel::FILE, LayoutTags::BossPanel::BOSS_HP, "160", 522},
        {LayoutTags::MapBar::FILE, LayoutTags::MapBar::APPLES, "99999", 536},
        {LayoutTags::MapBar::FILE, LayoutTags::MapBar::DIAMONDS, "99999", 536},
        {LayoutTags::MapBar::FILE, LayoutTags::MapBar::COUNTDOWN, "10:00", 536},
    };
    for (const Label& l : labels) {
        SCOPED_TRACE(std::string(l.file) + " " + std::to_string(l.tag) + " " + l.text);
        engine::Widget* layout = engine::LayoutReader::load(l.file);
        ASSERT_NE(layout, nullptr);
        auto* label = dynamic_cast<engine::Text*>(layout->getChildByTag(l.tag));
        ASSERT_NE(label, nullptr);
        label->setString(l.text);
        const engine::Rect box = label->getBoundingBox();
        // An empty box would pass both edge checks below without having measured anything.
        ASSERT_GT(box.size.width, 0) << "the label has no size to measure";
        // The box is in the layout's coordinates, so both ends are converted to the screen's
        // before they are compared with the panel's edges. Only the width is checked.
        const engine::Vec2 left = layout->convertToWorldSpace(box.origin);
        const engine::Vec2 right = layout->convertToWorldSpace(box.origin + engine::Vec2(box.size.width, 0));
        EXPECT_GE(left.x, 4.0f);
        EXPECT_LE(right.x, l.right);
    }
}
