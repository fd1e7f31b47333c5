/*
 * Plays input scripts through an Application and checks what a listening scene hears. The player
 * hangs on the frame hooks: before a frame it sends that frame's touches and keys, and after it
 * the shots are written from the view. The listeners note the frame number with each event, and a
 * failed shot is reported through the log, which the fixture collects.
 */
#include "engine/platform/InputPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessView.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "tests/engine/support/TestAssets.h"

namespace engine {
namespace {

class NoDelegate : public ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

// A scene that logs every touch and key it hears with the number of the frame it heard it in.
class InputPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director* director = Director::getInstance();
        director->reset();
        Log::setSink([this](const std::string& text) { messages.push_back(text); });
        Scene* scene = Scene::create();
        auto* touches = EventListenerTouchOneByOne::create();
        auto note = [this](const char* phase, Touch* touch) {
            // The count moves on after a frame is done, so during the hook before frame 2 it still
            // reads 2 and the events sent there are noted with their script frame.
            heard.push_back(std::to_string(app.getFrameCount()) + " " + phase + " " +
                            std::to_string(static_cast<int>(touch->getLocation().x)) + "," +
                            std::to_string(static_cast<int>(touch->getLocation().y)));
        };
        touches->onTouchBegan = [note](Touch* t, Event*) {
            note("began", t);
            // Returning true claims the touch; without it the listener would hear no move, end or
            // cancel for it.
            return true;
        };
        touches->onTouchMoved = [note](Touch* t, Event*) { note("moved", t); };
        touches->onTouchEnded = [note](Touch* t, Event*) { note("ended", t); };
        touches->onTouchCancelled = [note](Touch* t, Event*) { note("cancelled", t); };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](KeyCode, Event*) {
            heard.push_back(std::to_string(app.getFrameCount()) + " back");
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
        director->runWithScene(scene);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        Log::setSink(nullptr);
    }

    InputScript script(const std::string& text) {
        InputScript parsed;
        std::string error;
        EXPECT_TRUE(parsed.parse(text, "play.txt", error)) << error;
        return parsed;
    }
    void attach(InputPlayer& player, View* view) {
        // The hooks hold the player by reference, so it must outlive the last frame run.
        app.setFrameHooks([&player](int frame) { player.beforeFrame(frame); },
                          [&player, view](int frame) { player.afterFrame(frame, view); });
    }

    NoDelegate delegate;
    // app is built from delegate, which therefore has to be declared before it.
    Application app{delegate};
    std::vector<std::string> heard;
    std::vector<std::string> messages;
};

TEST_F(InputPlayerTest, DeliversEachLineInItsFrameAndWritesItsShotsOnceTheFrameIsDrawn) {
    enginetest::TempAssetFolder folder("input-player-test");
    HeadlessView* view = HeadlessView::create("Orchard", 54, 96);
    ASSERT_NE(view, nullptr);
    Director::getInstance()->setView(view);
    InputPlayer player(
        script("2 down 10 20\n2 move 15 20\n4 up 30 20\n5 key back\n5 shot five.png\n5 down 7 7\n6 cancel\n"),
        folder.path());
    attach(player, view);
    // Frames count from 0 and the last line is for frame 6, so 7 are needed. Lines of one frame
    // are heard in script order. cancel gives no position, so it is heard at the touch's last one,
    // 7,7.
    EXPECT_EQ(player.framesNeeded(), 7);
    EXPECT_EQ(app.runFrames(player.framesNeeded()), 7);
    EXPECT_EQ(heard, (std::vector<std::string>{"2 began 10,20", "2 moved 15,20", "4 ended 30,20", "5 back",
                                               "5 began 7,7", "6 cancelled 7,7"}));
    EXPECT_GT(std::filesystem::file_size(folder.path() + "/five.png"), 0u);
    EXPECT_EQ(player.firstUnplayedLine(), 0);
    EXPECT_EQ(player.getFailedShots(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(InputPlayerTest, TellsWhichLinesAreLeftAndWhichShotsFailed) {
    View* nothingDrawn = View::createHeadless("Orchard");
    Director::getInstance()->setView(nothingDrawn);
    InputPlayer player(script("1 shot one.png\n3 down 1 1\n3 up 1 1\n"));
    attach(player, nothingDrawn);
    app.runFrames(3);
    // This view draws nothing, so the shot fails. It still counts as played: the first line left
    // is 2, not 1, and 0 means that none is left.
    EXPECT_EQ(player.getFailedShots(), 1);
    EXPECT_EQ(messages, (std::vector<std::string>{"play.txt:1: the shot one.png could not be written"}));
    EXPECT_EQ(player.firstUnplayedLine(), 2) << "frames 0..2 ran; the touch of frame 3 did not";
    app.runFrames(1);
    EXPECT_EQ(player.firstUnplayedLine(), 0);
}

} // namespace
} // namespace engine
