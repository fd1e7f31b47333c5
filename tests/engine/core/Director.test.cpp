/*
 * Drives the director frame by frame and checks what each frame does with scenes, time, input and
 * drawing. Scene changes are requests: a test asks for one, runs a frame, and only then looks at
 * the running scene and the stack. Scenes that count their own destruction show when the director
 * lets go of them, and a recording view and renderer stand in for the screen to show draw order
 * and colours. The director is a single shared object, so the fixture resets it around each test.
 */
#include "engine/core/Director.h"

#include <ostream>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Sequence.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/View.h"
#include "engine/render/Renderer.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/engine/support/CaseName.h"

namespace engine {
namespace {

// A fixed step lets the tests count frames in place of seconds: 30 frames make half a second.
constexpr float kFrame = 1.0f / 60.0f;

// Adds one to the caller's counter when destroyed. The counter must outlive the scene, and scenes
// must come from create(), because the destructor writes through the pointer without checking it.
class TrackedScene : public Scene {
public:
    static TrackedScene* create(int* destroyed) {
        auto* scene = createAutoreleased<TrackedScene>();
        scene->_destroyed = destroyed;
        return scene;
    }
    ~TrackedScene() override { ++*_destroyed; }

private:
    int* _destroyed = nullptr;
};

// Records what the director draws: one entry per frame boundary and per draw call.
class RecordingRenderer : public Renderer {
public:
    struct Call {
        std::string what;
        Color4B colour;
        Vertex first;
    };
    void beginFrame(const Color4B&) override { calls.push_back({"begin", {}, {}}); }
    // Keeps only the first vertex, which is enough to tell solid-coloured layers apart. It needs
    // at least one vertex. The hook runs after the call is recorded.
    void drawTriangles(Texture*, const Vertex* vertices, int, const int*, int, BlendMode) override {
        const Vertex& v = vertices[0];
        calls.push_back({"triangles", Color4B{v.r, v.g, v.b, v.a}, v});
        if (onDraw) {
            onDraw();
        }
    }
    void endFrame() override { calls.push_back({"end", {}, {}}); }
    Texture* textureForFile(const std::string&) override { return nullptr; }
    // Reports completion once the list holds warmCallsNeeded entries: with 3, the calls return
    // false, false, true. Clearing the list therefore restarts the count.
    bool warm(Drawable* root, double) override {
        warmed.push_back(root);
        return static_cast<int>(warmed.size()) >= warmCallsNeeded;
    }
    std::vector<Call> calls;
    std::vector<Drawable*> warmed;
    int warmCallsNeeded = 1;
    std::function<void()> onDraw;
};

// Holds its renderer by value, so the pointer it hands out is good only while the view lives.
class RecordingView : public View {
public:
    static RecordingView* create() {
        auto* view = new RecordingView();
        view->autorelease();
        return view;
    }
    Renderer* getRenderer() override { return &renderer; }
    RecordingRenderer renderer;
};

class DirectorTest : public ::testing::Test {
protected:
    // Resetting before as well as after keeps a test independent of whatever used the shared
    // director earlier.
    void SetUp() override { director()->reset(); }
    void TearDown() override { director()->reset(); }
    static Director* director() { return Director::getInstance(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            director()->mainLoop(kFrame);
        }
    }
    // runWithScene() only queues the scene, so one frame is needed to make it the running one.
    // That frame also drains the autorelease pool, so objects that a test creates earlier and
    // nobody retains do not survive this call.
    Scene* start(Scene* scene) {
        director()->runWithScene(scene);
        frames(1);
        return scene;
    }
    // A member, not a local: scenes still alive at the end of a test are destroyed in TearDown.
    int destroyed = 0;
};

struct FitCase {
    float frameW, frameH;
    float scale;
    float offsetX, offsetY; // from the left and bottom edges
};
// Names the case in test listings instead of a byte dump.
void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.frameW << " x " << c.frameH;
}

class ShowAllFittingTest : public DirectorTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ShowAllFittingTest, DesignAreaIsScaledUniformlyAndCentred) {
    const FitCase c = GetParam();
    // The smaller of the two ratios wins. For 1920 x 1080 they are 3.56 and 1.125, so the scale is
    // 1.125, the design area is 607.5 pixels wide, and each side bar is (1920 - 607.5) / 2 =
    // 656.25.
    director()->setDesignResolutionSize(540, 960, ResolutionPolicy::ShowAll);
    director()->setFrameSize(c.frameW, c.frameH);
    EXPECT_FLOAT_EQ(director()->getFitScale(), c.scale);
    EXPECT_FLOAT_EQ(director()->getLetterboxOffset().x, c.offsetX);
    EXPECT_FLOAT_EQ(director()->getLetterboxOffset().y, c.offsetY);
    EXPECT_EQ(director()->getVisibleSize(), Size(540, 960));
    EXPECT_EQ(director()->getWinSize(), Size(540, 960));

    // Window pixels are y-down from the top-left; design units y-up from the design area's corner.
    const Vec2 topLeft(c.offsetX, c.offsetY == 0 ? 0 : c.frameH - c.offsetY - 960 * c.scale);
    // Each pair is one spot in both spaces: the design area's top-left corner, its bottom-right
    // corner and its centre. In a 540 x 1200 window the top-left lies at window y 1200 - 120 - 960
    // = 120 and the bottom-right at 1080.
    struct Point {
        Vec2 frame;
        Vec2 design;
    };
    const Point points[] = {
        {topLeft, {0, 960}},
        {{c.offsetX + 540 * c.scale, c.frameH - c.offsetY}, {540, 0}},
        {{c.frameW / 2, c.frameH / 2}, {270, 480}},
    };
    // Both directions are checked against the same pairs, so the two conversions must stay
    // inverses of each other.
    for (const Point& p : points) {
        const Vec2 design = director()->convertFrameToDesign(p.frame);
        EXPECT_NEAR(design.x, p.design.x, 1e-3);
        EXPECT_NEAR(design.y, p.design.y, 1e-3);
        const Vec2 back = director()->convertDesignToFrame(p.design);
        EXPECT_NEAR(back.x, p.frame.x, 1e-3);
        EXPECT_NEAR(back.y, p.frame.y, 1e-3);
    }
}

// Covers an exact fit, enlarging, shrinking, bars at the sides, bars above and below, and a
// landscape window that needs both scaling and bars.
INSTANTIATE_TEST_SUITE_P(WindowSizes, ShowAllFittingTest,
                         ::testing::Values(FitCase{540, 960, 1, 0, 0}, FitCase{1080, 1920, 2, 0, 0},
                                           FitCase{270, 480, 0.5f, 0, 0}, FitCase{1080, 960, 1, 270, 0},
                                           FitCase{540, 1200, 1, 0, 120},
                                           FitCase{1920, 1080, 1.125f, 656.25f, 0}),
                         [](const ::testing::TestParamInfo<FitCase>& tested) {
                             return caseName(std::to_string(static_cast<int>(tested.param.frameW)) + " by " +
                                             std::to_string(static_cast<int>(tested.param.frameH)));
                         });

TEST_F(DirectorTest, TouchInTheLetterboxLandsOutsideTheDesignArea) {
    director()->setFrameSize(1080, 960); // 270-pixel bars left and right
    // Points in the bars are converted like others and not clamped to the edge: at scale 1, x =
    // 100 gives 100 - 270 = -170 and x = 1000 gives 730.
    const Vec2 left = director()->convertFrameToDesign(Vec2(100, 480));
    const Vec2 right = director()->convertFrameToDesign(Vec2(1000, 480));
    EXPECT_LT(left.x, 0.0f);
    EXPECT_GT(right.x, 540.0f);
}

TEST_F(DirectorTest, FirstSceneRunsAtTheNextFrame) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(DirectorTest, PushKeepsTheSceneBelowAliveAndPausedAndPopRevealsIt) {
    Scene* below = start(TrackedScene::create(&destroyed));
    Scene* overlay = TrackedScene::create(&destroyed);
    director()->pushScene(overlay);
    EXPECT_EQ(director()->getRunningScene(), below);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), overlay);
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    EXPECT_FALSE(below->isRunning());
    // The pool is drained during these frames, so the lower scene survives only because the stack
    // holds it.
    frames(10);
    EXPECT_EQ(destroyed, 0);

    director()->popScene();
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), below);
    EXPECT_TRUE(below->isRunning());
    EXPECT_EQ(destroyed, 1) << "the popped overlay is released";
    EXPECT_FALSE(director()->isEnded());
}

TEST_F(DirectorTest, PoppingTheLastSceneEnds) {
    start(Scene::create());
    director()->popScene();
    frames(1);
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(DirectorTest, ReplaceUnderAnOverlayReplacesOnlyTheTop) {
    Scene* below = start(TrackedScene::create(&destroyed));
    director()->pushScene(TrackedScene::create(&destroyed));
    frames(1);
    // Left untracked, so the counter below speaks only for the overlay and the scene beneath it.
    Scene* replacement = Scene::create();
    director()->replaceScene(replacement);
    frames(1);
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    EXPECT_EQ(director()->getRunningScene(), replacement);
    EXPECT_EQ(destroyed, 1) << "the overlay went, the scene below stays";
    EXPECT_FALSE(below->isRunning());
    director()->popScene();
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), below);
    EXPECT_TRUE(below->isRunning());
}

TEST_F(DirectorTest, FadeKeepsBothScenesForItsDurationAndReleasesTheOldOneAtItsEnd) {
    Scene* old = start(TrackedScene::create(&destroyed));
    Scene* next = Scene::create();
    director()->replaceSceneWithFade(next, 0.5f, Color3B::WHITE);
    frames(1); // the fade starts
    auto* fade = dynamic_cast<TransitionFade*>(director()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(director()->isInTransition());
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_EQ(fade->getColor(), Color3B::WHITE);
    EXPECT_EQ(fade->getInScene(), next);
    EXPECT_EQ(fade->getOutScene(), old);
    EXPECT_TRUE(next->isRunning()) << "the incoming scene enters when the fade starts";
    // Input is off for the length of the fade, so neither scene can react to a touch halfway
    // through a change.
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());

    // The frame that starts the fade adds no time to it, so 30 further steps of 1/60 s are needed
    // to reach 0.5 s. The old scene has to stay alive and running through all of them.
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(destroyed, 0) << "frame " << i;
        EXPECT_TRUE(old->isRunning());
        frames(1);
    }
    EXPECT_TRUE(fade->isFinished()) << "30 frames of 1/60 s";
    EXPECT_EQ(destroyed, 0);
    // Reaching the end only marks the fade as finished. Putting the new scene in its place,
    // releasing the old one and turning input back on take one more frame.
    frames(1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(director()->getRunningScene(), next);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_TRUE(next->isRunning());
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
}

TEST_F(DirectorTest, AnotherChangeDuringAFadeCutsItShort) {
    start(TrackedScene::create(&destroyed));
    director()->replaceSceneWithFade(TrackedScene::create(&destroyed), 1.0f, Color3B::BLACK);
    frames(5);
    // Created after the five frames, because their pool drain would destroy a scene that nobody
    // has retained yet.
    Scene* last = Scene::create();
    director()->replaceScene(last);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), last);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    // Both scenes of the interrupted fade are gone, the incoming one included, and input is on
    // again although the fade never reached its end.
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
}

TEST_F(DirectorTest, FadeDrawsTheOldSceneThenTheNewUnderTheCurtain) {
    RecordingView* view = RecordingView::create();
    director()->setView(view);
    Scene* old = Scene::create();
    old->addChild(LayerColor::create(Color4B{255, 0, 0, 255}));
    start(old);
    Scene* next = Scene::create(); // made after the first frame, whose pool drain would take it
    next->addChild(LayerColor::create(Color4B{0, 0, 255, 255}));
    director()->replaceSceneWithFade(next, 1.0f, Color3B::WHITE);

    // The draws of one frame: the scene's colour layer and, when visible, the curtain.
    auto drawsOfFrame = [&] {
        // Drops what earlier frames recorded, so the returned colours belong to one frame, in
        // drawing order.
        view->renderer.calls.clear();
        frames(1);
        std::vector<Color4B> colours;
        for (const auto& call : view->renderer.calls) {
            if (call.what == "triangles") {
                colours.push_back(call.colour);
            }
        }
        return colours;
    };
    const std::vector<Color4B> first = drawsOfFrame(); // progress 0: the curtain is clear
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], (Color4B{255, 0, 0, 255}));
    // With the frame drawn next this makes 15 steps, or 0.25 s. The curtain goes from clear to
    // opaque in the first half second, so its alpha is then about 255 / 2.
    frames(14);
    const std::vector<Color4B> quarter = drawsOfFrame(); // 0.25 s: old scene, curtain half up
    ASSERT_EQ(quarter.size(), 2u);
    EXPECT_EQ(quarter[0], (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(quarter[1].r, 255);
    EXPECT_NEAR(quarter[1].a, 128, 2);
    // Thirty more steps with the next frame, 45 in all. The scenes change places at the midpoint,
    // when the curtain is opaque, and by 0.75 s it has faded back to half.
    frames(29);
    const std::vector<Color4B> threeQuarters = drawsOfFrame(); // 0.75 s: new scene, curtain going
    ASSERT_EQ(threeQuarters.size(), 2u);
    EXPECT_EQ(threeQuarters[0], (Color4B{0, 0, 255, 255}));
    EXPECT_NEAR(threeQuarters[1].a, 128, 2);
    // Goes past step 60 and the extra frame that removes the fade, so only the new scene's layer
    // is left to draw.
    frames(20);
    const std::vector<Color4B> after = drawsOfFrame();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0], (Color4B{0, 0, 255, 255}));
}

TEST_F(DirectorTest, SceneChangeAskedForInATouchHandlerIsAppliedAtTheNextFrame) {
    Scene* first = start(Scene::create());
    Scene* second = Scene::create();
    // The handler passes this scene on only in the middle of a frame, so the test holds its own
    // reference until then and gives it back at the end.
    second->retain();
    auto* listener = EventListenerTouchOneByOne::create();
    Scene* seenInHandler = nullptr;
    listener->onTouchBegan = [&](Touch*, Event*) {
        director()->replaceScene(second);
        // Read inside the handler to show that the scene receiving the touch is not swapped out
        // beneath it.
        seenInHandler = director()->getRunningScene();
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, first);
    director()->getEventDispatcher()->queueTouch(TouchPhase::Began, Vec2(10, 10));
    frames(1);
    EXPECT_EQ(seenInHandler, first);
    EXPECT_EQ(director()->getRunningScene(), first) << "not inside the frame that asked";
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), second);
    second->release();
}

// A node that logs its per-frame update.
class UpdateLogger : public Node {
public:
    static UpdateLogger* create(std::vector<std::string>* log) {
        auto* node = createAutoreleased<UpdateLogger>();
        node->_log = log;
        return node;
    }
    void update(float) override { _log->push_back("update"); }

private:
    // Borrowed from the test, so no frame may update the node once the vector is gone.
    std::vector<std::string>* _log = nullptr;
};

TEST_F(DirectorTest, FrameRunsSceneChangeTimersActionsUpdatesInputThenDrawing) {
    std::vector<std::string> log;
    RecordingView* view = RecordingView::create();
    director()->setView(view);
    Scene* first = start(Scene::create());
    first->addChild(LayerColor::create(Color4B{1, 2, 3, 255}));
    UpdateLogger* node = UpdateLogger::create(&log);
    first->addChild(node);
    // A zero delay makes the timer due in the very next frame, the one whose order is checked.
    node->scheduleOnce([&](float) { log.push_back("timer"); }, 0.0f, "t");
    node->runAction(
        Sequence::create({DelayTime::create(0.0f), CallFunc::create([&] { log.push_back("action"); })}));
    node->scheduleUpdate();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("input");
        return false;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    director()->getEventDispatcher()->queueTouch(TouchPhase::Began, Vec2(1, 1));
    // Set only after the first frame has run, so the log covers a single frame. The colour layer
    // is the one thing in the scene that draws, which gives exactly one entry.
    view->renderer.onDraw = [&] { log.push_back("draw"); };
    frames(1);
    // Drawing comes last, so a frame shows the effects of its own timers, actions, updates and
    // input.
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "action", "update", "input", "draw"}));
    EXPECT_EQ(view->renderer.calls.front().what, "begin");
    EXPECT_EQ(view->renderer.calls.back().what, "end");
}

TEST_F(DirectorTest, StoppedOrEndedDirectorRunsNoFrames) {
    Scene* scene = start(Scene::create());
    int fired = 0;
    // An interval of zero fires once per frame, which makes the counter a count of the frames that
    // really ran.
    scene->schedule([&](float) { ++fired; }, 0.0f, "tick");
    const auto before = director()->getTotalFrames();
    director()->stopAnimation();
    frames(10);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(director()->getTotalFrames(), before);
    director()->startAnimation();
    frames(2);
    EXPECT_EQ(fired, 2);
    director()->end();
    frames(5);
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(DirectorTest, NoRendererDrawsNothingAndRunsEverythingElse) {
    Scene* scene = start(Scene::create());
    EXPECT_EQ(director()->getRenderer(), nullptr);
    // A headless view supplies no renderer either, so a frame has to cope both with no view and
    // with a view that cannot draw.
    director()->setView(View::createHeadless("test"));
    EXPECT_EQ(director()->getRenderer(), nullptr);
    int fired = 0;
    scene->scheduleOnce([&](float) { ++fired; }, 0.0f, "t");
    frames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(DirectorTest, ResetDropsEveryScenePendingChangeTimerAndListener) {
    Scene* scene = start(TrackedScene::create(&destroyed));
    director()->pushScene(TrackedScene::create(&destroyed));
    frames(1);
    // This scene never ran and was created after the last frame, so a count of 3 needs the reset
    // to drop the pending change and drain the pool too.
    director()->replaceScene(TrackedScene::create(&destroyed)); // still pending
    scene->scheduleOnce([](float) {}, 5.0f, "t");
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(EventListenerKeyboard::create(),
                                                                             scene);
    director()->setFrameSize(100, 100);
    director()->reset();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), 0u);
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), 0u);
    // With the 100 x 100 window still in force the scale would be about 0.1, so 1 shows that the
    // window size was reset as well.
    EXPECT_FLOAT_EQ(director()->getFitScale(), 1.0f);
}

// A node with a per-frame update that changes nothing.
class PollingNode : public Node {
public:
    static PollingNode* create() { return createAutoreleased<PollingNode>(); }
    // The director cannot tell that this does nothing, so it must treat each frame as one that may
    // change the screen.
    void update(float) override {}
};

TEST_F(DirectorTest, TheTimeUntilTheScreenCanChangeFollowsWhatIsScheduled) {
    // Infinity is the answer when nothing that is scheduled could change the picture.
    constexpr double kNever = std::numeric_limits<double>::infinity();
    Scene* scene = start(Scene::create());
    EXPECT_EQ(director()->timeUntilNextChange(), kNever) << "a still scene";
    EXPECT_FALSE(director()->isOnlyUpdating());

    Node* node = Node::create();
    scene->addChild(node);
    node->scheduleOnce([](float) {}, 2.0f, "later");
    frames(30);
    EXPECT_NEAR(director()->timeUntilNextChange(), 1.5, 1e-3) << "half a second of the timer has passed";
    node->pause();
    EXPECT_EQ(director()->timeUntilNextChange(), kNever) << "a paused node's timer waits";
    node->resume();

    node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    EXPECT_EQ(director()->timeUntilNextChange(), 0.0) << "an action runs";
    // One frame starts the action and 60 carry it through its second. With the earlier 30 the
    // timer has used 91 frames, leaving 2 - 91/60 s, which is the expected 0.5 - 1/60.
    frames(61);
    EXPECT_NEAR(director()->timeUntilNextChange(), 0.5 - 1.0 / 60, 1e-3) << "the action ended";

    director()->getEventDispatcher()->queueTouch(TouchPhase::Began, Vec2(1, 1));
    EXPECT_EQ(director()->timeUntilNextChange(), 0.0) << "input waits";
    frames(1);

    PollingNode* polling = PollingNode::create();
    scene->addChild(polling);
    polling->scheduleUpdate();
    EXPECT_EQ(director()->timeUntilNextChange(), 0.0) << "a per-frame update";
    // The two-second timer is still waiting here, but it does not count against this: the
    // per-frame update is the only reason the answer is zero.
    EXPECT_TRUE(director()->isOnlyUpdating());
    polling->unscheduleUpdate();

    director()->replaceScene(Scene::create());
    EXPECT_EQ(director()->timeUntilNextChange(), 0.0) << "a scene change waits";
    // The old scene leaves together with its node and that node's unfinished timer, so nothing is
    // due any more.
    frames(1);
    EXPECT_EQ(director()->timeUntilNextChange(), kNever);
    director()->stopAnimation();
    // A waiting change gives zero while the director runs, but a stopped one would not apply it,
    // so it does not count.
    director()->replaceScene(Scene::create());
    EXPECT_EQ(director()->timeUntilNextChange(), kNever) << "in the background nothing runs";
}

TEST_F(DirectorTest, TheFirstSceneAndAFadesIncomingSceneAreWarmedBeforeTheyShow) {
    RecordingView* view = RecordingView::create();
    director()->setView(view);
    Scene* first = Scene::create();
    start(first);
    ASSERT_EQ(view->renderer.warmed.size(), 1u) << "the first scene loads its pictures before it is drawn";
    EXPECT_EQ(view->renderer.warmed[0], first);
    // The renderer counts by the length of this list, so the first scene's entry must go before
    // three calls are asked for.
    view->renderer.warmed.clear();
    view->renderer.warmCallsNeeded = 3;

    Scene* next = Scene::create();
    director()->replaceSceneWithFade(next, 0.5f, Color3B::WHITE);
    frames(10);
    ASSERT_EQ(view->renderer.warmed.size(), 3u) << "warmed each frame until everything was loaded";
    for (Drawable* warmed : view->renderer.warmed) {
        EXPECT_EQ(warmed, next);
    }
    // Once warming has reported completion the scene is not passed in again, so the count stays at
    // 3 through the later frames.
    frames(30);
    EXPECT_EQ(view->renderer.warmed.size(), 3u);
}

} // namespace
} // namespace engine
