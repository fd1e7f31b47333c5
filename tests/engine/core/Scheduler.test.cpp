/*
 * Checks on which frame timers, updates and actions run, by stepping the director's main loop with
 * a fixed frame time and reading counters. The fixture starts a scene and runs one frame, so nodes
 * added by a test are live at once. Inside a frame, scene changes come first, then timers, then
 * queued touches, and many tests rest on that order. The common rule is that work scheduled from
 * inside a callback waits for the next frame. Other tests cover pausing, removal and destruction,
 * and the last one drives a scheduler without the director.
 */
#include "engine/core/Scheduler.h"

#include <ostream>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/MoveBy.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/engine/support/CaseName.h"

namespace engine {
namespace {

// Sixty of these make one second, so a delay turns into a frame number by multiplying by 60: 0.5 s
// is frame 30.
constexpr float kFrame = 1.0f / 60.0f;

// Counts its update calls and how often it was destroyed, so a test can see both.
class Probe : public Node {
public:
    // The counter is optional and belongs to the caller; it must outlive the probe, whose
    // destructor writes to it.
    static Probe* create(int* destroyed = nullptr) {
        auto* probe = createAutoreleased<Probe>();
        probe->_destroyed = destroyed;
        return probe;
    }
    ~Probe() override {
        if (_destroyed) {
            ++*_destroyed;
        }
    }
    void update(float dt) override {
        ++updates;
        lastDt = dt;
        if (onUpdate) {
            onUpdate();
        }
    }
    void onEnter() override {
        Node::onEnter();
        // Called after the base class has entered, so the hook acts on a node that is already
        // entering its scene.
        if (whenEntering) {
            whenEntering();
        }
    }
    int updates = 0;
    float lastDt = 0;
    std::function<void()> onUpdate;
    std::function<void()> whenEntering;

private:
    int* _destroyed = nullptr;
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        scene = Scene::create();
        director()->runWithScene(scene);
        frames(1); // the scene is now running
    }
    void TearDown() override { director()->reset(); }

    static Director* director() { return Director::getInstance(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            director()->mainLoop(kFrame);
        }
    }
    // Frames until fired() turns true, at most limit; returns the frame number (1-based) or -1.
    template <class Pred> static int framesUntil(Pred fired, int limit) {
        // The condition is tested after each frame, never before the first, so a result of 1 means
        // it came true during the first frame.
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (fired()) {
                return i;
            }
        }
        return -1;
    }
    // Without a parent the probe goes into the running scene. It is owned by its parent from then
    // on.
    Probe* addProbe(Node* parent = nullptr, int* destroyed = nullptr) {
        Probe* probe = Probe::create(destroyed);
        (parent ? parent : scene)->addChild(probe);
        return probe;
    }

    Scene* scene = nullptr;
};

struct OnceCase {
    float delay;
    int firesOnFrame;
};
// Names the case in test listings instead of a byte dump.
void PrintTo(const OnceCase& c, std::ostream* out) {
    *out << c.delay << " s, frame " << c.firesOnFrame;
}

class SchedulerOnceTest : public SchedulerTest, public ::testing::WithParamInterface<OnceCase> {};

TEST_P(SchedulerOnceTest, OneShotTimerFiresOnTheFrameItsDelayIsReached) {
    const OnceCase c = GetParam();
    Probe* probe = addProbe();
    int fired = 0;
    probe->scheduleOnce([&](float) { ++fired; }, c.delay, "t");
    EXPECT_EQ(fired, 0) << "never inside the call that schedules it";
    // The limit of 400 is well above the latest expected frame, 150, so a late timer reports its
    // real frame and -1 means it never fired.
    EXPECT_EQ(framesUntil([&] { return fired > 0; }, 400), c.firesOnFrame);
    // A hundred further frames would expose a one-shot timer that fires again.
    frames(100);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(probe->isScheduled("t"));
}

// A delay of zero and a delay of exactly one frame both fire on frame 1, since a timer is first
// looked at in the frame after scheduling.
INSTANTIATE_TEST_SUITE_P(Delays, SchedulerOnceTest,
                         ::testing::Values(OnceCase{0.0f, 1}, OnceCase{kFrame, 1}, OnceCase{0.1f, 6},
                                           OnceCase{0.5f, 30}, OnceCase{1.0f, 60}, OnceCase{2.5f, 150}),
                         [](const ::testing::TestParamInfo<OnceCase>& tested) {
                             // Adding 0.5 rounds to the nearest whole number, so one frame, 16.67
                             // ms, is named 17. Whole milliseconds also keep a decimal point out
                             // of the name.
                             const int ms = static_cast<int>(tested.param.delay * 1000.0f + 0.5f);
                             return caseName(std::to_string(ms) + " ms fires on frame " +
                                             std::to_string(tested.param.firesOnFrame));
                         });

TEST_F(SchedulerTest, TimerScheduledInsideATimerWaitsForTheNextFrame) {
    Probe* probe = addProbe();
    std::vector<std::string> log;
    probe->scheduleOnce(
        [&](float) {
            log.push_back("outer");
            // Its delay is zero, so only the rule about new timers holds it back: frame 1 logs
            // outer, frame 2 logs inner.
            probe->scheduleOnce([&](float) { log.push_back("inner"); }, 0.0f, "inner");
        },
        0.0f, "outer");
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(SchedulerTest, TimerScheduledInsideATouchHandlerWaitsForTheNextFrame) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    int fired = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        // Scheduled when this frame's timers have already run, so the earliest chance to fire is
        // the next frame.
        layer->scheduleOnce([&](float) { ++fired; }, 0.0f, "fromTouch");
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    director()->getEventDispatcher()->queueTouch(TouchPhase::Began, Vec2(10, 10));
    frames(1); // the touch is delivered in this frame's input phase, after the timers ran
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, TimerScheduledWhileASceneEntersStartsCountingNextFrame) {
    Scene* next = Scene::create();
    Probe* probe = addProbe(next);
    int fired = 0;
    // The hook schedules during the scene change, before the timers of the same frame, which is
    // the moment at which a new timer could wrongly be run too early.
    probe->whenEntering = [&] { probe->scheduleOnce([&](float) { ++fired; }, 0.0f, "t"); };
    director()->replaceScene(next);
    frames(1); // the scene change, and so the onEnter, happens at the start of this frame
    // Proves that the scene was entered in this frame, so the zero below means the timer waited
    // and not that it was never set.
    EXPECT_TRUE(probe->isScheduled("t"));
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, TimerWaitingInASceneNotYetShownCountsFromTheFrameItEnters) {
    Scene* next = Scene::create();
    Probe* probe = addProbe(next);
    int fired = 0;
    probe->scheduleOnce([&](float) { ++fired; }, 2.0f / 60.0f, "t"); // paused: not running yet
    next->retain(); // held across frames before the director takes it
    // Ten frames are five times the delay, so a timer that counted while its scene was not shown
    // would be long overdue.
    frames(10);
    director()->replaceScene(next);
    next->release();
    // The frame in which the scene enters already counts as the first, because this timer existed
    // before it.
    EXPECT_EQ(framesUntil([&] { return fired > 0; }, 10), 2);
}

TEST_F(SchedulerTest, RepeatingTimersFireOncePerInterval) {
    struct Case {
        float interval;
        int frames;
        int expected;
    };
    // In the second row 120 frames are 2 s, so an interval of 0.5 s fires 4 times. The last two
    // rows sit on either side of the 1 s mark: 59 frames give nothing, 60 give one call. An
    // interval of 0 fires in every frame.
    for (const Case c : {Case{0.0f, 10, 10}, Case{0.5f, 120, 4}, Case{1.0f, 59, 0}, Case{1.0f, 60, 1}}) {
        Probe* probe = addProbe();
        int fired = 0;
        float argument = 0;
        probe->schedule(
            [&](float a) {
                ++fired;
                argument = a;
            },
            c.interval, "repeat");
        frames(c.frames);
        EXPECT_EQ(fired, c.expected) << "interval " << c.interval;
        if (fired > 0) {
            // The callback is given its interval, or the frame time when the interval is 0.
            EXPECT_NEAR(argument, c.interval > 0 ? c.interval : kFrame, 1e-5);
        }
        // Ends the timer before this pass is over, since its callback refers to variables that
        // exist only for one pass.
        probe->removeFromParent();
    }
}

TEST_F(SchedulerTest, LongFrameRunsEveryIntervalItCovers) {
    Probe* probe = addProbe();
    int fired = 0;
    probe->schedule([&](float) { ++fired; }, 0.1f, "repeat");
    // The frame covers 0.1, 0.2 and 0.3 s, hence three calls, and 0.05 s is left over. The next
    // 0.05 s completes the fourth interval, which shows that the rest is carried on.
    director()->mainLoop(0.35f);
    EXPECT_EQ(fired, 3);
    director()->mainLoop(0.05f);
    EXPECT_EQ(fired, 4);
}

// Both timers use the same node and key, so the second takes the place of the first and only 2 is
// logged.
TEST_F(SchedulerTest, SchedulingTheSameKeyReplacesTheTimer) {
    Probe* probe = addProbe();
    std::vector<int> log;
    probe->scheduleOnce([&](float) { log.push_back(1); }, 0.0f, "k");
    probe->scheduleOnce([&](float) { log.push_back(2); }, 0.0f, "k");
    frames(3);
    EXPECT_EQ(log, std::vector<int>{2});
}

TEST_F(SchedulerTest, RepeatingTimerCanUnscheduleItself) {
    Probe* probe = addProbe();
    int fired = 0;
    probe->schedule(
        [&](float) {
            if (++fired == 3) {
                // The timer is removed while its own callback runs, and the empty count at the end
                // shows that nothing of it stays behind.
                probe->unschedule("r");
            }
        },
        0.0f, "r");
    frames(10);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), 0u);
}

TEST_F(SchedulerTest, UpdatesRunEveryFrameInSchedulingOrder) {
    std::vector<std::string> log;
    Probe* b = addProbe();
    Probe* a = addProbe();
    b->onUpdate = [&] { log.push_back("b"); };
    a->onUpdate = [&] { log.push_back("a"); };
    b->scheduleUpdate();
    a->scheduleUpdate();
    // Neither doubles the calls to b nor moves it behind a.
    b->scheduleUpdate(); // a second request changes nothing
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "b", "a"}));
    EXPECT_FLOAT_EQ(a->lastDt, kFrame);
}

TEST_F(SchedulerTest, UpdateScheduledDuringAnUpdateStartsNextFrame) {
    Probe* first = addProbe();
    Probe* second = addProbe();
    // Repeats the request in every frame, which does no harm because a node is scheduled for
    // updates only once. The second probe gets its first update in frame 2.
    first->onUpdate = [&] { second->scheduleUpdate(); };
    first->scheduleUpdate();
    frames(1);
    EXPECT_EQ(second->updates, 0);
    frames(1);
    EXPECT_EQ(second->updates, 1);
}

TEST_F(SchedulerTest, TimerOfANodeNotYetAddedWaitsUntilItRuns) {
    Probe* loose = Probe::create();
    loose->retain(); // nothing else owns it until it is added
    int fired = 0;
    loose->scheduleOnce([&](float) { ++fired; }, 0.0f, "t");
    frames(5);
    EXPECT_EQ(fired, 0);
    scene->addChild(loose);
    loose->release();
    // The waiting time did not count, but the zero delay is met in the first frame the node is
    // part of the running scene.
    frames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, TimersActionsAndUpdatesPauseUnderAnOverlayAndResumeAfterThePop) {
    Probe* probe = addProbe();
    int fired = 0;
    probe->scheduleOnce([&](float) { ++fired; }, 1.0f, "t");
    probe->scheduleUpdate();
    probe->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    // Thirty frames are 0.5 s of the 1 s timer and of the 60 unit move, so the probe stands at 30.
    frames(30); // half way
    EXPECT_EQ(probe->updates, 30);
    EXPECT_NEAR(probe->getPositionX(), 30.0f, 1e-3);

    director()->pushScene(Scene::create());
    frames(1); // the push is applied at the start of this frame: nothing of the scene below runs in it
    // Over three seconds, far more than the half second left, so anything still counting under the
    // overlay would finish here.
    frames(200);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(probe->updates, 30);
    EXPECT_NEAR(probe->getPositionX(), 30.0f, 1e-3);
    EXPECT_FALSE(probe->isRunning());

    director()->popScene();
    // The pop is applied at the start of the first of these frames, so that frame already counts
    // towards the remaining 30.
    EXPECT_EQ(framesUntil([&] { return fired > 0; }, 100), 30)
        << "the other half second, counted after the pop";
    EXPECT_NEAR(probe->getPositionX(), 60.0f, 1e-3);
    EXPECT_EQ(probe->updates, 60);
}

// Removal comes before any frame has run, so every counter must stay at zero, and the position
// too, as the action never took a step.
TEST_F(SchedulerTest, NothingRunsAfterRemoval) {
    Probe* probe = addProbe();
    probe->retain(); // keep it to look at after the removal
    int fired = 0;
    probe->scheduleOnce([&](float) { ++fired; }, 0.1f, "once");
    probe->schedule([&](float) { ++fired; }, 0.0f, "repeat");
    probe->scheduleUpdate();
    probe->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    probe->removeFromParent();
    frames(30);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(probe->updates, 0);
    EXPECT_EQ(probe->getPositionX(), 0.0f);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(probe->isScheduled("repeat"));
    probe->release();
}

TEST_F(SchedulerTest, RemovalWithoutCleanupKeepsTimersForTheNextEntry) {
    Probe* probe = addProbe();
    probe->retain();
    int fired = 0;
    probe->scheduleOnce([&](float) { ++fired; }, 0.0f, "once");
    // Passing false keeps the timer attached to the node. It stands still while the node is
    // outside the scene and fires in the first frame after the return.
    probe->removeFromParentAndCleanup(false);
    frames(5);
    EXPECT_EQ(fired, 0);
    scene->addChild(probe);
    frames(1);
    EXPECT_EQ(fired, 1);
    probe->release();
}

TEST_F(SchedulerTest, NothingRunsAfterDestructionEvenFromTheSameFrame) {
    int destroyed = 0;
    Probe* victim = addProbe(nullptr, &destroyed);
    Probe* killer = addProbe();
    int fired = 0;
    // The killer's timer comes first in the frame and removes the victim, whose timers are next.
    killer->scheduleOnce([&](float) { victim->removeFromParent(); }, 0.0f, "kill");
    victim->scheduleOnce([&](float) { ++fired; }, 0.0f, "once");
    // Leaves the victim with two kinds of pending work, both of which must be dropped when it
    // goes.
    victim->scheduleUpdate();
    frames(3);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), 0u);
}

TEST_F(SchedulerTest, TimerMayRemoveItsOwnNode) {
    int destroyed = 0;
    Probe* probe = addProbe(nullptr, &destroyed);
    int after = 0;
    probe->schedule(
        [&](float) {
            probe->removeFromParent();
            ++after; // the node is still alive until the callback returns
        },
        0.0f, "self");
    frames(3);
    // An interval of zero would give three calls in three frames, so a single one shows that the
    // removal ended the timer.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(destroyed, 1);
}

// With no director and no owning node, the wait for the next tick has to come from the scheduler
// itself. The first tick runs one callback, which adds another; the second tick runs that one, and
// no timer is left.
TEST_F(SchedulerTest, SchedulerDrivenDirectlyStillDefersNewTimers) {
    Scheduler scheduler;
    int fired = 0;
    scheduler.scheduleOnce(
        [&](float) {
            ++fired;
            scheduler.scheduleOnce([&](float) { ++fired; }, nullptr, 0.0f, "second");
        },
        nullptr, 0.0f, "first");
    scheduler.tickTimers(kFrame);
    EXPECT_EQ(fired, 1);
    scheduler.tickTimers(kFrame);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(scheduler.getTimerCount(), 0u);
}

} // namespace
} // namespace engine
