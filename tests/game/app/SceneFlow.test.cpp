/*
 * Walks through the menu, map and level scenes and checks which scene runs, how long a fade lasts
 * and which static state is left behind. A change is a static function started with scheduleOnce
 * on the running scene; frames and seconds then move the clock through the timer, the fade and the
 * arrival. The layers publish themselves in static pointers and flags that outlive a single scene,
 * so the two tables reset the director before each row, and the back key one also sets its flags
 * again. The other tests cover the exit question pushed on the scene stack, the host's switches
 * and the frame loop in the background.
 */
#include "tests/game/GameFixture.h"

#include <functional>

#include "engine/core/TransitionFade.h"
#include "engine/ui/Widget.h"
#include "game/app/HostCalls.h"

namespace {

// One row of the fade table: change is started from the scene that start builds, fade is the
// expected time in seconds, and arrivesAt judges the first child of the scene reached.
struct FlowCase {
    const char* name;
    std::function<engine::Scene*()> start; // the scene the change leaves
    void (*change)(float);
    float fade;
    std::function<bool(engine::Node*)> arrivesAt;
};

// A null node gives false as well, since dynamic_cast hands null through. As a plain function
// template it can fill arrivesAt without a lambda.
template <class T> bool isA(engine::Node* node) {
    return dynamic_cast<T*>(node) != nullptr;
}

} // namespace

class SceneFlowTest : public GameFixture {
protected:
    // Runs change from a 0 s timer on the running scene, as every button does, and returns the
    // fade that starts at the next frame.
    engine::TransitionFade* runChange(void (*change)(float)) {
        running()->scheduleOnce(change, 0.0f, "change");
        frames(2);
        // Null when the scene now running is not a fade, so callers have to assert on the result
        // before using it.
        return dynamic_cast<engine::TransitionFade*>(running());
    }
};

TEST_F(SceneFlowTest, LaunchRunsTheMenuAtTheDesignResolution) {
    launch();
    auto* director = engine::Director::getInstance();
    EXPECT_EQ(director->getWinSize(), engine::Size(540, 960));
    EXPECT_EQ(engine::FileUtils::getInstance().getSearchPaths(), std::vector<std::string>{"w540"});
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_NE(runningLayer<MenuLayer>(), nullptr);
}

TEST_F(SceneFlowTest, EachChangeFadesThroughWhiteForItsDurationAndArrivesAtItsScene) {
    const FlowCase cases[] = {
        {"menu to map", [] { return MenuLayer::scene(); }, MenuLayer::playGame, 0.5f, isA<GameSelect>},
        {"map to level", [] { return GameSelect::createScene(); }, GameSelect::gotoGame, 0.5f, isA<GameRun>},
        {"map to menu", [] { return GameSelect::createScene(); }, GameSelect::gotoMenu, 1.0f, isA<MenuLayer>},
        {"level to map", [] { return GameRun::createScene(); }, GameRun::gotoSelectView, 0.5f,
         isA<GameSelect>},
        {"level again", [] { return GameRun::createScene(); }, GameRun::gotoMySelf, 0.5f, isA<GameRun>},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each row without the scene at which the row before arrived.
        engine::Director::getInstance()->reset();
        engine::Scene* start = c.start();
        ASSERT_NE(start, nullptr);
        engine::Director::getInstance()->runWithScene(start);
        frames(1);
        // Kept for comparing addresses only: once the fade is over the layer may be gone, so
        // nothing may be read through this pointer.
        engine::Node* leaving = start->getChildren().front();

        engine::TransitionFade* fade = runChange(c.change);
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), c.fade);
        EXPECT_EQ(fade->getColor(), engine::Color3B::WHITE);
        EXPECT_EQ(fade->getOutScene(), start);
        // The leaving layer's pointer is cleared before the fade starts.
        EXPECT_NE(GameRun::gameRun, leaving);
        EXPECT_NE(GameSelect::gameSelect, leaving);

        // The extra 0.1 s carries the clock past the end of the fade, 1.1 s in all for the row
        // from map to menu, so the arriving scene is the running one.
        seconds(c.fade + 0.1f);
        ASSERT_FALSE(engine::Director::getInstance()->isInTransition());
        engine::Node* arrived = running()->getChildren().front();
        EXPECT_TRUE(c.arrivesAt(arrived));
        // In the row "level again" both layers are a GameRun, so the type check alone would also
        // accept the old layer; the address shows that a new one was built.
        EXPECT_NE(arrived, leaving);
    }
}

TEST_F(SceneFlowTest, TheMenuAlwaysOpensTheMapWithoutAdvancing) {
    launch();
    // Set beforehand so that the false below can only come from playGame, not from a value that
    // was false all along.
    GameSelect::isNext = true;
    running()->scheduleOnce(MenuLayer::playGame, 0.0f, "play");
    frames(1);
    EXPECT_FALSE(GameSelect::isNext);
}

TEST_F(SceneFlowTest, NewLayersRegisterThemselvesAndForgetThemselvesWhenDestroyed) {
    engine::Director::getInstance()->runWithScene(GameSelect::createScene());
    frames(1);
    GameSelect* map = runningLayer<GameSelect>();
    EXPECT_EQ(GameSelect::gameSelect, map);
    // Replaced directly, not through gotoGame, so the map's pointer is cleared by the layer going
    // away and not by a change function.
    engine::Director::getInstance()->replaceScene(GameRun::createScene());
    frames(2);
    EXPECT_EQ(GameSelect::gameSelect, nullptr);
    EXPECT_EQ(GameRun::gameRun, runningLayer<GameRun>());
}

TEST_F(SceneFlowTest, ALevelMissingFromTheLevelFileKeepsTheMap) {
    engine::Director::getInstance()->runWithScene(GameSelect::createScene());
    frames(1);
    // curlev counts from 0 while the message counts from 1, so 75 is reported as level 76.
    GameRun::curlev = 75;
    running()->scheduleOnce(GameSelect::gotoGame, 0.0f, "go");
    frames(3);
    EXPECT_NE(runningLayer<GameSelect>(), nullptr);
    // The failed attempt must not leave a level registered behind the map that is still shown.
    EXPECT_EQ(GameRun::gameRun, nullptr);
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("level 76"), std::string::npos);
}

TEST_F(SceneFlowTest, BackOnTheMenuOpensOneExitConfirmationAndBackInItCancels) {
    launch();
    auto* menu = runningLayer<MenuLayer>();
    ASSERT_NE(menu, nullptr);
    menu->exitView();
    menu->exitView(); // a second request while the first is on its way
    frames(1);
    // Two scenes are the menu and one question above it; a second question would make three.
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 2u);
    EXPECT_TRUE(MenuLayer::isShowExitIng);
    EXPECT_EQ(hostQuits, 0);

    backKey(); // in the question: the player stays
    frames(2);
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 1u);
    EXPECT_FALSE(MenuLayer::isShowExitIng);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
}

TEST_F(SceneFlowTest, CancelClosesTheExitConfirmationAndALaterBackOpensItAgain) {
    launch();
    backKey();
    frames(20); // the dialog has popped in
    // The search starts at the running scene, which is the pushed question and no longer the menu.
    auto* cancel = engine::Widget::seekWidgetByTag(running(), 48);
    ASSERT_NE(cancel, nullptr);
    // Half the content size is the button's centre in its own space; turning it into world
    // coordinates keeps the tap right wherever the layout puts the button.
    tap(cancel->convertToWorldSpace(
        engine::Vec2(cancel->getContentSize().width / 2, cancel->getContentSize().height / 2)));
    frames(1);
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 1u);
    EXPECT_FALSE(MenuLayer::isShowExitIng);
    backKey();
    frames(1);
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 2u);
}

TEST_F(SceneFlowTest, BackKeyAsksBeforeQuittingOrLeavesItToTheHost) {
    struct Case {
        const char* where;
        bool showExit;
        std::function<engine::Scene*()> scene;
        int quits;
        std::size_t scenes; // 2: the game's exit question is pushed
    };
    // The rows tell three outcomes apart: the host is asked to quit (1 quit, 1 scene), the game's
    // question is pushed (0 and 2), or a level before play does neither (0 and 1).
    const Case cases[] = {
        {"menu, host's own dialog", false, [] { return MenuLayer::scene(); }, 1, 1},
        {"map, game's dialog chosen", true, [] { return GameSelect::createScene(); }, 0, 2},
        {"map, host's dialog chosen", false, [] { return GameSelect::createScene(); }, 1, 1},
        {"level, before play", true, [] { return GameRun::createScene(); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        engine::Director::getInstance()->reset();
        hostQuits = 0;
        MenuLayer::isShowExit = c.showExit;
        engine::Director::getInstance()->runWithScene(c.scene());
        frames(1);
        backKey();
        frames(1);
        EXPECT_EQ(hostQuits, c.quits);
        EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), c.scenes);
        // The second row leaves its question unanswered, so the static flag is cleared by hand and
        // the next row starts as if none were showing.
        MenuLayer::isShowExitIng = false;
    }
}

TEST_F(SceneFlowTest, HostSwitchesOnlyStoreTheirFlags) {
    launch();
    // Drops what was recorded during launch, so the empty list below speaks for the two switches
    // alone.
    audio->clearRecords();
    setSoundOn(0);
    setShowFrame(0);
    // isNoMusic is false when sound is off and true when it is on, the reverse of how its name
    // reads.
    EXPECT_FALSE(Audio::isNoMusic);
    EXPECT_FALSE(MenuLayer::isShowExit);
    EXPECT_TRUE(audio->getRecords().empty()); // the playing music is not touched
    // Any value but 0 has to count as on, not just 1.
    setSoundOn(7);
    setShowFrame(1);
    EXPECT_TRUE(Audio::isNoMusic);
    EXPECT_TRUE(MenuLayer::isShowExit);
    // Reaches the switch by its exported name; the flag was true from the 7, so the false below
    // shows that the call got through.
    EXPECT_TRUE(engine::HostBridge::callExport("setSoundOn", 0));
    EXPECT_FALSE(Audio::isNoMusic);
}

TEST_F(SceneFlowTest, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    launch();
    delegate.applicationDidEnterBackground();
    const auto before = engine::Director::getInstance()->getTotalFrames();
    frames(5);
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), before);
    delegate.applicationWillEnterForeground();
    frames(5);
    // Exactly five: the frames asked for in the background are not made up later.
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), before + 5);
}
