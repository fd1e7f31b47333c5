/*
 * Drives Application step by step with a delegate that logs its calls and a view whose host events
 * are scripted, and checks how both work with the director. A step polls the view for events and
 * lifecycle changes, then runs the director's frame with a hook before and after it, and presents
 * the picture. In the background polling goes on while the frame, its hooks and its number stand
 * still. The director is a singleton shared by the tests, so it is reset around them and gets its
 * view before its scene.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/platform/HeadlessView.h"
#include "engine/platform/WindowView.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

class RecordingDelegate : public ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override {
        log.push_back("launch");
        return launches;
    }
    void applicationDidEnterBackground() override { log.push_back("background"); }
    void applicationWillEnterForeground() override { log.push_back("foreground"); }
    std::vector<std::string> log;
    bool launches = true;
};

// A view whose events are scripted frame by frame.
class ScriptedView : public View {
public:
    // The view starts out held by the autorelease pool, so it has to be handed to the director, as
    // SetUp does, before the pool is drained.
    static ScriptedView* create() {
        auto* view = new ScriptedView();
        view->autorelease();
        return view;
    }
    bool pollEvents() override {
        // Polls count from 1 and false means quit. With quitAtPoll {4}, polls 1 to 3 return true,
        // and poll 4 drops the entry and returns false. Entries must rise: one whose number has
        // already passed is never matched and blocks those behind it.
        ++polls;
        return !quitAtPoll.empty() && quitAtPoll.front() == polls ? (quitAtPoll.pop_front(), false) : true;
    }
    Lifecycle takeLifecycleChange() override {
        if (lifecycle.empty()) {
            return Lifecycle::None;
        }
        const Lifecycle next = lifecycle.front();
        lifecycle.pop_front();
        return next;
    }
    void present() override { ++presents; }
    int polls = 0;
    int presents = 0;
    std::deque<int> quitAtPoll;
    std::deque<Lifecycle> lifecycle;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        view = ScriptedView::create();
        director()->setView(view);
        director()->runWithScene(Scene::create());
    }
    void TearDown() override { director()->reset(); }
    static Director* director() { return Director::getInstance(); }

    RecordingDelegate delegate;
    ScriptedView* view = nullptr;
};

TEST_F(ApplicationTest, LaunchReportsTheDelegatesResult) {
    Application app(delegate);
    EXPECT_TRUE(app.launch());
    delegate.launches = false;
    EXPECT_FALSE(app.launch());
    EXPECT_EQ(delegate.log, (std::vector<std::string>{"launch", "launch"}));
}

TEST_F(ApplicationTest, StepPollsRunsTheFrameAndPresents) {
    Application app(delegate);
    EXPECT_EQ(app.runFrames(3), 3);
    EXPECT_EQ(view->polls, 3);
    EXPECT_EQ(view->presents, 3);
    EXPECT_EQ(director()->getTotalFrames(), 3u);
}

TEST_F(ApplicationTest, BackgroundStopsTheFrameLoopAndForegroundStartsItAgain) {
    Application app(delegate);
    int ticks = 0;
    // The scene is running after this step, so getRunningScene can be used below; its poll is the
    // first of the six counted later.
    app.step();
    director()->getRunningScene()->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    view->lifecycle = {View::Lifecycle::Background};
    app.runFrames(5);
    EXPECT_TRUE(app.isInBackground());
    EXPECT_FALSE(director()->isAnimating());
    // No tick at all means that the change takes effect before the frame of the very step that
    // reads it. The 2 ticks in 2 frames further down show the same for the return.
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(view->polls, 6) << "events are still read in the background";
    view->lifecycle = {View::Lifecycle::Foreground};
    app.runFrames(2);
    EXPECT_FALSE(app.isInBackground());
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(delegate.log, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(ApplicationTest, FrameHooksRunAroundEachFrameWithItsNumberAndBackgroundFramesDoNotCount) {
    Application app(delegate);
    std::vector<std::string> log;
    app.setFrameHooks([&](int frame) { log.push_back("before " + std::to_string(frame)); },
                      [&](int frame) { log.push_back("after " + std::to_string(frame)); });
    app.step(); // the scene runs from the first frame on
    director()->getRunningScene()->schedule([&](float) { log.push_back("frame"); }, 0.0f, "tick");
    app.runFrames(1);
    view->lifecycle = {View::Lifecycle::Background};
    app.runFrames(3);
    view->lifecycle = {View::Lifecycle::Foreground};
    app.runFrames(1);
    // Frame 0 has no inner entry because the callback was added after it. The three background
    // steps use up no number, so the first frame after them is 2.
    EXPECT_EQ(log, (std::vector<std::string>{"before 0", "after 0", "before 1", "frame", "after 1",
                                             "before 2", "frame", "after 2"}));
    EXPECT_EQ(app.getFrameCount(), 3);
}

TEST_F(ApplicationTest, RunFramesStopsWhenTheHostQuitsOrTheDirectorEnds) {
    struct Case {
        const char* what;
        int quitAtPoll;
        int endAtFrame;
        int expectedFrames;
    };
    for (const Case c : {Case{"host quits on the 4th poll", 4, 0, 3},
                         Case{"director ends in the 2nd frame", 0, 2, 2}, Case{"neither", 0, 0, 10}}) {
        SCOPED_TRACE(c.what);
        director()->reset();
        view = ScriptedView::create();
        director()->setView(view);
        Scene* scene = Scene::create();
        director()->runWithScene(scene);
        if (c.quitAtPoll) {
            view->quitAtPoll = {c.quitAtPoll};
        }
        int frame = 0;
        scene->schedule(
            [&](float) {
                // The count is already 1 at the first comparison, so an endAtFrame of 0 never ends
                // the director.
                if (++frame == c.endAtFrame) {
                    director()->end();
                }
            },
            0.0f, "count");
        Application app(delegate);
        EXPECT_EQ(app.runFrames(10), c.expectedFrames);
        // The quit entry was dropped at poll 4, so another poll would return true; step must still
        // return false, which shows that the stop is remembered. The frame that ends the director
        // counts as run, hence 2 for an end in frame 2.
        EXPECT_EQ(app.step(), c.expectedFrames == 10);
    }
}

// A game's launch fixes the frame at its design size, for runs with no view of their own; a view's
// frame stays the view's: a window opened smaller than the design (on a small display) or a
// headless picture of another size is drawn at its own size, not cut off.
TEST(ViewTest, TheFrameIsTheViewsOwnAfterTheLaunch) {
    class DesignSizeDelegate : public ApplicationDelegate {
    public:
        bool applicationDidFinishLaunching() override {
            Director::getInstance()->setFrameSize(540, 960);
            return true;
        }
    };
    const auto headless = [] { return static_cast<View*>(HeadlessView::create("Orchard", 270, 480)); };
    const auto window = [] { return static_cast<View*>(WindowView::create("Orchard")); };
    for (const auto& make : {std::function<View*()>(headless), std::function<View*()>(window)}) {
        Director* director = Director::getInstance();
        director->reset();
        View* view = make();
        ASSERT_NE(view, nullptr);
        director->setView(view);
        const Size own = director->getFrameSize();
        // If the view already had the design size, the launch could overwrite it unnoticed and the
        // checks below would prove nothing.
        ASSERT_FALSE(own.width == 540 && own.height == 960) << "the view should not be the design size";
        DesignSizeDelegate delegate;
        Application app(delegate);
        ASSERT_TRUE(app.launch());
        EXPECT_EQ(director->getFrameSize().width, own.width);
        EXPECT_EQ(director->getFrameSize().height, own.height);
        director->reset();
    }
}

// With no renderer there is no picture, so saving one has to report false. Polling returns true,
// as a false would tell the frame loop that the host quits.
TEST(ViewTest, HeadlessViewHasNoRendererAndNoScreenshot) {
    View* view = View::createHeadless("Orchard");
    EXPECT_EQ(view->getTitle(), "Orchard");
    EXPECT_EQ(view->getRenderer(), nullptr);
    EXPECT_TRUE(view->pollEvents());
    EXPECT_FALSE(view->saveScreenshot("/tmp/never-written.png"));
    Director::getInstance()->reset(); // drains the pool that holds the view
}

} // namespace
} // namespace engine
