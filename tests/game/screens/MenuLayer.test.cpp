/*
 * Plays the main menu from its opening to what its buttons do: start, music, sound, help and exit.
 * The buttons' scene node stays hidden while the opening runs, and its visibility is how the tests
 * know that the opening is over. Presses go to the button layout, and results are read from the
 * running layer, the scene stack, the recorded sounds or the banner on screen. Several switches
 * are static and outlive a scene, so tests set or restore them by hand.
 */
#include "tests/game/screens/ScreensFixture.h"

#include "engine/anim/Animation.h"
#include "engine/core/Director.h"
#include "engine/platform/HeadlessView.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/ui/SceneReader.h"
#include "game/app/SaveNotice.h"
#include "game/audio/Audio.h"
#include "game/level/GameRun.h"
#include "game/screens/GameSelect.h"
#include "game/screens/Help.h"
#include "game/screens/MenuLayer.h"

#include <chrono>
#include <thread>

class MenuLayerTest : public ScreensFixture {
protected:
    MenuLayer* menu() { return runningLayer<MenuLayer>(); }
    // Usable only while the menu is the running layer; after the map has opened, menu() is null.
    engine::Node* node(int tag) { return menu()->sceneRoot->getChildByTag(tag); }
    engine::Widget* buttons() {
        return engine::SceneReader::getLayoutComponent(node(LayoutTags::MenuScene::MENU));
    }
    bool openingOver() { return node(LayoutTags::MenuScene::MENU)->isVisible(); }
    // Returns how many frames it ran, 0 if the buttons already show. It gives up at 20 * 60 =
    // 1200, so that number means they never came.
    int menuFramesUntilButtons() {
        int n = 0;
        for (; n < 20 * 60 && !openingOver(); ++n) {
            frames(1);
        }
        return n;
    }
    // A failed ASSERT leaves only this helper, not the test that called it. The limit of 1200
    // frames keeps an opening that never ends from hanging the run.
    void waitForTheOpening() {
        for (int i = 0; i < 20 * 60 && !openingOver(); ++i) {
            frames(1);
        }
        ASSERT_TRUE(openingOver());
    }
};

TEST_F(MenuLayerTest, TheButtonsShowOnlyWhenTheOpeningHasPlayedAndStartOpensTheMap) {
    launch();
    EXPECT_TRUE(node(LayoutTags::MenuScene::OPENING)->isVisible());
    EXPECT_FALSE(openingOver());
    // The buttons exist already but are hidden, and a press on them must have no effect. The
    // second that follows is as long as the map gets to open further down, where the same press
    // has to work.
    press(buttons(), LayoutTags::Menu::START);
    seconds(1.0f);
    EXPECT_NE(menu(), nullptr) << "start worked during the opening";
    for (int hidden : {LayoutTags::Menu::SHOP, LayoutTags::Menu::DAILY, LayoutTags::Menu::MORE}) {
        EXPECT_FALSE(buttons()->getChildByTag(hidden)->isVisible());
    }

    waitForTheOpening();
    EXPECT_FALSE(node(LayoutTags::MenuScene::OPENING)->isVisible());
    EXPECT_TRUE(node(LayoutTags::MenuScene::SCENERY)->isVisible());
    press(buttons(), LayoutTags::Menu::START);
    seconds(1.0f);
    EXPECT_NE(runningLayer<GameSelect>(), nullptr);
}

TEST_F(MenuLayerTest, InAWindowTheFirstFrameIsBlackAndTheOpeningPlaysWholeOnceItsPicturesAreIn) {
    // A window's renderer decodes pictures off the frame.
    engine::HeadlessView* view = engine::HeadlessView::create("menu", 540, 960);
    engine::Director::getInstance()->setView(view);
    auto* renderer = dynamic_cast<engine::SdlRenderer*>(engine::Director::getInstance()->getRenderer());
    ASSERT_NE(renderer, nullptr);
    // Set before launch, so that the pictures the menu asks for are already decoded on the other
    // thread.
    renderer->getTextureCache().decodeInBackground();
    launch();
    engine::Node* opening = node(LayoutTags::MenuScene::OPENING);
    EXPECT_FALSE(opening->isVisible());
    EXPECT_EQ(view->getPixel(270, 480), engine::Color4B::BLACK) << "the first frame shows nothing but black";
    // The decode runs on the cache's thread in real time: the frames wait for it (a slow build,
    // one with sanitizers, takes many frames of a fast loop), for up to ten seconds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Counts frames, while the limit is in real time, since the decoding thread does not follow
    // the game's clock. The short sleep gives that thread time between frames.
    int waited = 0;
    for (; !opening->isVisible() && std::chrono::steady_clock::now() < giveUp; ++waited) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(opening->isVisible());
    EXPECT_GE(waited, 2) << "the pictures upload on a frame of their own, before the opening starts";
    engine::Animation* animation = engine::SceneReader::getAnimationComponent(opening);
    ASSERT_NE(animation, nullptr);
    // An animation that had been running while its pictures were still missing would be further
    // along than two frames.
    EXPECT_LT(animation->getMovementTime(), 2 * FRAME) << "it starts from its beginning";
    // Two seconds at 60 frames make 120, give or take 3. Fewer would mean that part of the opening
    // went by unseen.
    const auto before = menuFramesUntilButtons();
    EXPECT_NEAR(before, 2.0 * 60, 3) << "and plays whole before the buttons show";
}

TEST_F(MenuLayerTest, TheMusicSwitchShowsTheMusicAndTurnsItOn) {
    // The flag works against its name: true goes with a bright button and music on, false with a
    // dark one and music off.
    Audio::isNoMusic = false; // off
    launch();
    waitForTheOpening();
    auto* music = dynamic_cast<engine::Widget*>(buttons()->getChildByTag(LayoutTags::Menu::MUSIC));
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->isBright());
    press(buttons(), LayoutTags::Menu::MUSIC);
    EXPECT_TRUE(Audio::isNoMusic);
    EXPECT_TRUE(music->isBright());
    press(buttons(), LayoutTags::Menu::MUSIC);
    EXPECT_FALSE(Audio::isNoMusic);
    EXPECT_FALSE(music->isBright());
}

TEST_F(MenuLayerTest, HelpOpensOverTheMenuAndATapAnywhereClosesItWithoutPressingWhatIsBelow) {
    launch();
    waitForTheOpening();
    press(buttons(), LayoutTags::Menu::HELP);
    frames(1);
    Help* help = nullptr;
    for (engine::Node* child : menu()->getChildren()) {
        // Keeps the first match, since later children would otherwise overwrite it with null.
        help = help ? help : dynamic_cast<Help*>(child);
    }
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getLocalZOrder(), 3);
    EXPECT_NE(help->getChildByTag(Help::PICTURE_TAG), nullptr);
    seconds(0.5f);
    // The tap lands where Start is, but Help lies above it and must take the touch. If Start got
    // it too, the map would replace the menu within the next second and menu() would be null.
    press(buttons(), LayoutTags::Menu::START); // under the picture
    seconds(1.0f);
    EXPECT_NE(menu(), nullptr);
    for (engine::Node* child : menu()->getChildren()) {
        EXPECT_EQ(dynamic_cast<Help*>(child), nullptr) << "the help stayed open";
    }
}

TEST_F(MenuLayerTest, TheExitButtonIsTheBackKey) {
    launch();
    waitForTheOpening();
    press(buttons(), LayoutTags::Menu::EXIT);
    frames(1);
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 2u);
    EXPECT_TRUE(MenuLayer::isShowExitIng);

    // Puts the menu back as if the question had never been asked: the scene is popped and both
    // static flags are cleared, because popping alone is not relied on to reset them.
    engine::Director::getInstance()->popScene();
    MenuLayer::isShowExitIng = false;
    MenuLayer::isShowExit = false;
    frames(1);
    // Zeroed so that only the requests of the next press are counted. One press has more than one
    // touch phase, hence at least two.
    hostQuits = 0;
    press(buttons(), LayoutTags::Menu::EXIT);
    EXPECT_GE(hostQuits, 2) << "each phase of the touch asks the host to quit";
}

// A layout of the map or of its level dialog that is gone: the tap that would open it says so on
// screen instead of doing nothing, and the player stays where they are.
TEST_F(MenuLayerTest, AMapLayoutThatIsGoneIsToldOnScreen) {
    struct Case {
        const char* file;
        const char* words;
    };
    const Case cases[] = {
        {"publish/Page_map.json", "The level map cannot be shown"},
        {"publish/Page_map1.json", "The level map cannot be shown"},
        {"publish/Page_guanqia.json", "Level 1 cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case starts the game anew, and the file is hidden before launch so that nothing can
        // have loaded it earlier.
        engine::Director::getInstance()->reset();
        hideAsset(c.file);
        launch();
        waitForTheOpening();
        press(buttons(), LayoutTags::Menu::START);
        seconds(1.0f);
        // Only a case whose map still opens gets here, as with the missing level dialog; there the
        // dialog is asked for directly. Without a map the banner must already be on the running
        // scene.
        if (GameSelect* map = runningLayer<GameSelect>()) {
            GameRun::curlev = 0;
            map->initTwoView(0);
            frames(1);
        }
        engine::Node* banner = running()->getChildByTag(SaveNotice::TAG);
        ASSERT_NE(banner, nullptr);
        ASSERT_FALSE(banner->getChildren().empty());
        const auto* label = dynamic_cast<engine::Label*>(banner->getChildren()[0]);
        ASSERT_NE(label, nullptr);
        // Position 0 means the text begins with these words; what follows them is left open.
        EXPECT_EQ(label->getString().find(c.words), 0u) << label->getString();
    }
}

TEST_F(MenuLayerTest, TheSoundSwitchSilencesTheEffectsAndIsKeptWithTheProgress) {
    launch();
    waitForTheOpening();
    auto* sound = dynamic_cast<engine::Widget*>(buttons()->getChildByTag(LayoutTags::Menu::SOUND));
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isBright());
    press(buttons(), LayoutTags::Menu::SOUND);
    EXPECT_FALSE(sound->isBright());
    // Drops what was recorded up to now, so the list holds only what is played from here on.
    audio->clearRecords();
    Audio::getInstance()->playEffect(3);
    Audio::getInstance()->palyStarEffect();
    EXPECT_TRUE(audio->playedEffects().empty()) << "an effect played with the switch off";

    // The next start reads the switch back from the store and hands it to the sound.
    Audio::isEffectsOn = true;
    data->readAll();
    engine::Director::getInstance()->replaceScene(MenuLayer::scene());
    frames(2);
    waitForTheOpening();
    // Looked up again because the old button belonged to the scene that was replaced.
    sound = dynamic_cast<engine::Widget*>(buttons()->getChildByTag(LayoutTags::Menu::SOUND));
    EXPECT_FALSE(sound->isBright());
    press(buttons(), LayoutTags::Menu::SOUND);
    Audio::getInstance()->playEffect(3);
    // Exactly one since the records were cleared: the effect asked for just above, with nothing
    // added by the presses or the new scene.
    EXPECT_EQ(audio->playedEffects().size(), 1u);
}
