/*
 * Plays small JSON animations on a running scene and checks the events, poses and log messages
 * that result. A test writes its description into a temporary folder, registers it with
 * AnimationCache, creates an Animation from the cached data and adds it to the scene. Time then
 * moves only through step, which drives the Director by one fixed frame at a time, so an event or
 * a pose can be tied to an exact frame number. The Director, the caches and the log are shared by
 * the whole process, so the fixture resets them around each test.
 */
#include "engine/anim/Animation.h"

#include "tests/engine/support/TestAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationCache.h"
#include "engine/anim/AnimationData.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

using engine::Animation;
using engine::MovementEvent;

// Durations in the descriptions turn into whole frames at this step: 0.25 s is 15 frames and 0.5 s
// is 30. Changing it shifts the frame numbers expected below.
constexpr float kFrame = 1.0f / 60.0f;

// Two movements of each kind the game relies on, plus one of no length.
const char* const kDescription = R"({
  "kind": "animation", "version": 1, "name": "piece",
  "parts": [ { "name": "body", "z": 0 } ],
  "movements": [
    { "index": 0, "name": "idle", "duration": 0.5, "loop": true,
      "tracks": [ { "part": "body", "keys": [ { "t": 0, "x": 0 }, { "t": 0.5, "x": 30 } ] } ] },
    { "index": 1, "name": "pop", "duration": 0.25, "loop": false,
      "tracks": [ { "part": "body", "keys": [ { "t": 0, "x": 0, "y": 0, "scaleX": 1, "opacity": 255 },
                                             { "t": 0.125, "x": 10, "scaleX": 2 },
                                             { "t": 0.25, "y": 40, "opacity": 0 } ] } ] },
    { "index": 2, "name": "blink", "duration": 0, "loop": false, "tracks": [] },
    { "index": 5, "name": "spin", "duration": 1, "loop": true, "tracks": [] }
  ]
})";

struct Event {
    MovementEvent type;
    std::string movement;
    int frame;
    // Whole event lists are compared through this, so an extra, missing, late or misnamed event
    // fails the test.
    bool operator==(const Event& o) const {
        return type == o.type && movement == o.movement && frame == o.frame;
    }
};

// Lets GoogleTest print events in readable form when a comparison fails. The names are indexed by
// the enum's value, so they must stay in the order of MovementEvent and grow with it.
std::ostream& operator<<(std::ostream& out, const Event& e) {
    const char* names[] = {"Start", "Complete", "LoopComplete"};
    return out << names[static_cast<int>(e.type)] << "(" << e.movement << ")@" << e.frame;
}

class AnimationTest : public ::testing::Test {
protected:
    // resetOnce lets a message that is given only once be given again; without it, the tests that
    // count messages would depend on which ones ran before. Because of the closing step, frame is
    // already 1 when a test body starts, which is why a 15-frame movement played at once completes
    // at frame 16.
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::AnimationCache::getInstance().clear();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::Log::resetOnce();
        engine::Log::setSink([this](const std::string& text) { messages.push_back(text); });
        folder.searchOnlyHere();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        step(1);
    }

    // The log sink captures this fixture, so it has to be removed before the fixture is destroyed;
    // a later message would otherwise be written into a dead object.
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::AnimationCache::getInstance().clear();
        engine::Log::setSink(nullptr);
    }

    void write(const std::string& name, const std::string& text) { folder.write(name, text); }

    // An animation of the test description, on the running scene, recording its events.
    Animation* makeAnimation() {
        write("piece/piece.ExportJson", kDescription);
        EXPECT_TRUE(engine::AnimationCache::getInstance().registerFiles("", "", "piece/piece.ExportJson"));
        Animation* animation = Animation::create("piece");
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is only
        // recorded here and null is returned. Callers assert on the result before they use it.
        EXPECT_NE(animation, nullptr);
        if (animation) {
            animation->setMovementEventHandler(
                [this](Animation*, MovementEvent type, const std::string& name) {
                    events.push_back(Event{type, name, frame});
                });
            scene->addChild(animation);
        }
        return animation;
    }

    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counting before the loop runs gives an event fired during an update the number of
            // that very frame. An event fired by a play call between two steps carries the number
            // of the last finished frame.
            ++frame;
            engine::Director::getInstance()->mainLoop(kFrame);
        }
    }

    enginetest::TempAssetFolder folder{"anim-test"};
    std::vector<std::string> messages;
    std::vector<Event> events;
    engine::Scene* scene = nullptr;
    int frame = 0; // frames run since the test started; events carry the frame they fired in
};

// Frames are counted from the play call, not from the start of the test, because the cases run one
// after another on the same animation and so begin at different frames.
struct OrderCase {
    int movement;
    int frames;
    std::vector<std::pair<MovementEvent, int>> expected; // event and frames after play
};

TEST_F(AnimationTest, EventsFireOnTheFrameTheMovementReachesItsEnd) {
    const std::vector<OrderCase> cases = {
        // 0.5 s looping: round at 30, 60, 90 frames, never complete.
        {0,
         95,
         {{MovementEvent::Start, 0},
          {MovementEvent::LoopComplete, 30},
          {MovementEvent::LoopComplete, 60},
          {MovementEvent::LoopComplete, 90}}},
        // 0.25 s one-shot: complete once at frame 15 and then silent.
        {1, 60, {{MovementEvent::Start, 0}, {MovementEvent::Complete, 15}}},
        // No length: complete on the first frame.
        {2, 10, {{MovementEvent::Start, 0}, {MovementEvent::Complete, 1}}},
    };
    Animation* animation = makeAnimation();
    ASSERT_NE(animation, nullptr);
    // The idle loop is still running when the next case plays movement 1 over it. The events are
    // cleared before that play, so the exact comparison also shows that a movement being replaced
    // fires neither Complete nor LoopComplete.
    for (const OrderCase& c : cases) {
        SCOPED_TRACE("movement " + std::to_string(c.movement));
        events.clear();
        int playedAt = frame;
        animation->play(c.movement);
        step(c.frames);
        std::vector<Event> expected;
        const std::string name =
            engine::AnimationCache::getInstance().find("piece")->findMovement(c.movement)->name;
        for (const auto& e : c.expected) {
            expected.push_back(Event{e.first, name, playedAt + e.second});
        }
        EXPECT_EQ(events, expected);
        // Only movement 0 loops; the two one-shots must have stopped by themselves after
        // completing.
        EXPECT_EQ(animation->isPlaying(), c.movement == 0);
    }
}

TEST_F(AnimationTest, KeysAreInterpolatedAndMissingFieldsHoldThePreviousKey) {
    Animation* animation = makeAnimation();
    ASSERT_NE(animation, nullptr);
    engine::Sprite* body = animation->getParts().at(0);
    animation->play(1);
    step(3); // 0.05 s: 40 % of the way to the middle key
    // Between the first two keys x goes from 0 to 10 and scaleX from 1 to 2, so 40 % of the way
    // gives 4 and 1.4.
    EXPECT_NEAR(body->getPositionX(), 4.0f, 1e-3f);
    EXPECT_NEAR(body->getScaleX(), 1.4f, 1e-3f);
    EXPECT_NEAR(body->getPositionY(), 0.0f, 1e-3f);  // y is absent from the middle key
    step(9);                                         // 0.2 s: 60 % of the second half
    EXPECT_NEAR(body->getPositionX(), 10.0f, 1e-3f); // x is absent from the last key
    // The middle key has no y and holds the 0 of the first, so the climb to 40 starts there: 40 *
    // 0.6 = 24.
    EXPECT_NEAR(body->getPositionY(), 24.0f, 1e-3f);
    EXPECT_NEAR(body->getScaleX(), 2.0f, 1e-3f);
    // Opacity falls from the held 255 to 0 over the same span: 255 * 0.4 = 102.
    EXPECT_EQ(body->getOpacity(), 102);
    step(10); // past the end: a one-shot holds its last key
    EXPECT_NEAR(body->getPositionY(), 40.0f, 1e-3f);
    EXPECT_EQ(body->getOpacity(), 0);
}

TEST_F(AnimationTest, HandlerMayPlayAgainFromAnyEvent) {
    Animation* animation = makeAnimation();
    ASSERT_NE(animation, nullptr);
    // The landing pattern: a one-shot that hands over to the idle loop when it completes, and a
    // Start handler that redirects a play; neither nests nor loses an event.
    animation->setMovementEventHandler([this](Animation* a, MovementEvent type, const std::string& name) {
        events.push_back(Event{type, name, frame});
        if (type == MovementEvent::Start && name == "spin") {
            a->play(1);
        } else if (type == MovementEvent::Complete) {
            a->play(0);
        }
    });
    // The Start handler plays pop while this call is still running, so both Start events carry
    // frame 1, and spin never reaches a LoopComplete of its own.
    animation->play(5);
    step(45);
    // pop completes 15 updates after it began; idle starts inside that update, so its first
    // round ends 30 updates later.
    const std::vector<Event> expected = {
        {MovementEvent::Start, "spin", 1},         {MovementEvent::Start, "pop", 1},
        {MovementEvent::Complete, "pop", 16},      {MovementEvent::Start, "idle", 16},
        {MovementEvent::LoopComplete, "idle", 46},
    };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(animation->getCurrentMovementIndex(), 0);
}

// The animation can lose its last reference while its own update is still on the call stack, so
// that update must be able to finish after the handler returns. No further event may follow the
// Complete.
TEST_F(AnimationTest, HandlerMayRemoveTheAnimationFromItsScene) {
    Animation* animation = makeAnimation();
    ASSERT_NE(animation, nullptr);
    animation->setMovementEventHandler([this](Animation* a, MovementEvent type, const std::string& name) {
        events.push_back(Event{type, name, frame});
        if (type == MovementEvent::Complete) {
            a->removeFromParent(); // the scene held the last reference
        }
    });
    animation->play(1);
    step(40);
    // The animation pointer must not be used from here on; the checks go through the scene and the
    // recorded events instead.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events.back(), (Event{MovementEvent::Complete, "pop", 16}));
}

TEST_F(AnimationTest, UnknownMovementIsReportedOnceAndIgnored) {
    Animation* animation = makeAnimation();
    ASSERT_NE(animation, nullptr);
    animation->play(0);
    step(10);
    EXPECT_FALSE(animation->hasMovement(3));
    // Index 3 lies in the gap between movements 2 and 5, which shows that movements are found by
    // their index and not by their position in the list. Position 3 would have been spin.
    animation->play(3);
    animation->play(3);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("piece/piece.ExportJson"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("no movement 3"), std::string::npos) << messages[0];
    // The running movement goes on undisturbed: its round still ends 30 frames after it began.
    EXPECT_EQ(animation->getCurrentMovementIndex(), 0);
    // Drops the Start event of idle, so that only what happens after the refused plays is counted.
    events.clear();
    step(20);
    ASSERT_EQ(events.size(), 1u);
    // The loop was played at frame 1, and 10 + 20 steps lead to frame 31. A refused play that
    // restarted the movement at frame 11 would have moved this event to 41.
    EXPECT_EQ(events[0], (Event{MovementEvent::LoopComplete, "idle", 31}));
}

TEST_F(AnimationTest, AnimationPausesWithItsScene) {
    Animation* animation = makeAnimation();
    ASSERT_NE(animation, nullptr);
    animation->play(1);
    step(5);
    engine::Director::getInstance()->pushScene(engine::Scene::create());
    // Five of pop's 15 frames have run, so 60 more would finish it if it were still updated while
    // another scene is on top.
    step(60);
    EXPECT_TRUE(animation->isPlaying());
    engine::Director::getInstance()->popScene();
    // 20 frames are more than the 10 that remain, so the movement completes once its scene runs
    // again.
    step(20);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(events.back().type, MovementEvent::Complete);
}

TEST_F(AnimationTest, APartShowsTheSampledPoseOnEveryFrameThroughStillAndMovingSpans) {
    // An idle loop that holds still, glints, holds, and wiggles at its end; a second part that this
    // movement leaves at rest; then a movement that starts from the pose the first one ends in.
    write("gem/gem.ExportJson", R"({
      "parts": [ { "name": "body" }, { "name": "shine", "x": 3 } ],
      "movements": [
        { "index": 0, "duration": 1, "loop": true, "tracks": [ { "part": "body", "keys": [
            { "t": 0, "x": 1 }, { "t": 0.3, "y": 0 }, { "t": 0.5, "x": 1 }, { "t": 0.7, "x": 9, "rotation": 20 },
            { "t": 0.8, "x": 1, "rotation": 0 } ] } ] },
        { "index": 1, "duration": 0.5, "loop": false, "tracks": [ { "part": "body", "keys": [
            { "t": 0, "x": 1 }, { "t": 0.25, "x": 1, "opacity": 255 }, { "t": 0.5, "opacity": 0 } ] } ] } ] })");
    ASSERT_TRUE(engine::AnimationCache::getInstance().registerFiles("", "", "gem/gem.ExportJson"));
    // The description has no name of its own, so the animation is known by its file name, gem.
    Animation* animation = Animation::create("gem");
    ASSERT_NE(animation, nullptr);
    scene->addChild(animation);
    const auto data = engine::AnimationCache::getInstance().findShared("gem");
    // Works out the expected pose from scratch, starting from the rest pose and sampling the track
    // at the animation's current time, then compares the sprites with it. A value left over from
    // an earlier frame, or an update wrongly skipped during a still span, therefore shows as a
    // difference. The shine has no track in either movement and must keep its rest x of 3.
    const auto expectSampled = [&](int movement, int frameNo) {
        const engine::AnimationMovement* m = data->findMovement(movement);
        engine::AnimationPose pose = data->parts[0].pose;
        std::string name;
        m->tracks[0].sample(animation->getMovementTime(), pose, name);
        const engine::Sprite* body = animation->getParts()[0];
        const engine::Sprite* shine = animation->getParts()[1];
        SCOPED_TRACE("movement " + std::to_string(movement) + ", frame " + std::to_string(frameNo));
        EXPECT_FLOAT_EQ(body->getPositionX(), pose.x);
        EXPECT_FLOAT_EQ(body->getRotation(), pose.rotation);
        // Adding 0.5 before the cut to int rounds to the nearest whole opacity, so 127.5 becomes
        // 128.
        EXPECT_EQ(body->getOpacity(), static_cast<int>(pose.opacity + 0.5f));
        EXPECT_FLOAT_EQ(shine->getPositionX(), 3.0f);
    };
    animation->play(0);
    // 150 frames are two and a half rounds, so the wrap to the start is passed twice. The next
    // play cuts in at 0.5 s, where x is 1, the same as in the first key of movement 1.
    for (int i = 0; i < 150; ++i) {
        step(1);
        expectSampled(0, i);
    }
    animation->play(1);
    // Movement 1 lasts 30 frames; the last ten check that its final key is held.
    for (int i = 0; i < 40; ++i) {
        step(1);
        expectSampled(1, i);
    }
}

TEST_F(AnimationTest, FramesSwitchAtTheirKeysAndPartsRestBeforeThePlay) {
    // The two frames differ in place and size, 8 by 8 at x 0 against 4 by 6 at x 8, so the texture
    // rectangle alone tells which one a sprite shows.
    write("hand/hand0.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>hand/open.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>
      <key>width</key><integer>8</integer><key>height</key><integer>8</integer></dict>
    <key>hand/tap.png</key><dict><key>x</key><integer>8</integer><key>y</key><integer>0</integer>
      <key>width</key><integer>4</integer><key>height</key><integer>6</integer></dict>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>hand0.png</string></dict>
</dict></plist>)");
    // Two edge cases sit in these tracks: the hand's first key names no frame, and the glow's
    // first key comes at 0.1 s instead of 0. The movement also gives no index, yet play(0) has to
    // find it.
    write("hand/hand.ExportJson", R"({
      "parts": [ { "name": "hand", "frame": "hand/open.png", "x": 5, "z": 1 }, { "name": "glow" } ],
      "movements": [ { "duration": 0.5, "loop": true, "tracks": [
        { "part": "hand", "keys": [ { "t": 0 }, { "t": 0.25, "frame": "hand/tap.png" } ] },
        { "part": "glow", "keys": [ { "t": 0.1, "frame": "hand/tap.png" } ] } ] } ] })");
    ASSERT_TRUE(engine::AnimationCache::getInstance().registerFiles("hand/hand0.png", "hand/hand0.plist",
                                                                    "hand/hand.ExportJson"));
    Animation* animation = Animation::create("hand");
    ASSERT_NE(animation, nullptr);
    scene->addChild(animation);
    engine::Sprite* hand = animation->getParts().at(0);
    engine::Sprite* glow = animation->getParts().at(1);
    // At rest: the hand shows its rest frame, the glow has none and is hidden.
    EXPECT_EQ(hand->getTextureRect(), engine::Rect(0, 0, 8, 8));
    EXPECT_FLOAT_EQ(hand->getPositionX(), 5.0f);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_FALSE(glow->isVisible());
    animation->play(0);
    // This is one frame short of the key at 0.25 s, so the hand must still show the open frame: a
    // frame name switches at its key and not before.
    step(14); // 0.233 s
    EXPECT_EQ(hand->getTextureRect(), engine::Rect(0, 0, 8, 8));
    EXPECT_TRUE(glow->isVisible()); // a track's first key holds from the start
    step(1);                        // 0.25 s
    EXPECT_EQ(hand->getTextureRect(), engine::Rect(8, 0, 4, 6));
    step(15); // round again: back to the first key's frame, inherited from the rest pose
    EXPECT_EQ(hand->getTextureRect(), engine::Rect(0, 0, 8, 8));
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(AnimationTest, BrokenDescriptionIsReportedOnceWithTheFileAndPlace) {
    struct Case {
        const char* text;
        const char* where;
    };
    // The first two texts break off early, so the error lies at their very end, after 44 and 29
    // characters. The others are valid JSON that breaks a rule: a track for an unlisted part, key
    // times that go backwards, a duration that is text, an index used twice, a fractional z and a
    // wrong kind. The path points at the offending value, so a repeated index is reported at the
    // second movement.
    const std::vector<Case> cases = {
        {R"({"parts": [ {"name": "a"} ], "movements": [ })", "syntax error at offset 44"},
        {R"({"parts": [], "movements": [])", "syntax error at offset 29"},
        {R"({"parts": [ {"name": "a"} ], "movements": [ {"tracks": [ {"part": "b", "keys": [{"t": 0}]} ]} ]})",
         "movements[0].tracks[0].part"},
        {R"({"parts": [ {"name": "a"} ], "movements": [ {"tracks": [ {"part": "a", "keys": [{"t": 1}, {"t": 0.5}]} ]} ]})",
         "movements[0].tracks[0].keys[1].t"},
        {R"({"parts": [ {"name": "a"} ], "movements": [ {"duration": "long"} ]})", "movements[0].duration"},
        {R"({"parts": [ {"name": "a"} ], "movements": [ {"index": 1}, {"index": 1} ]})",
         "movements[1].index"},
        {R"({"parts": [ {"name": "a", "z": 0.5} ], "movements": []})", "parts[0].z"},
        {R"({"kind": "layout", "parts": [], "movements": []})", "kind"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        // A new file name for each case keeps the cases apart, both in the cache and in the log,
        // where a message is given only once.
        std::string file = "bad/bad" + std::to_string(i) + ".ExportJson";
        write(file, cases[i].text);
        messages.clear();
        EXPECT_FALSE(engine::AnimationCache::getInstance().registerFiles("", "", file));
        // The second attempt must fail as well, but without a second message, so a broken file is
        // not taken for one already registered.
        EXPECT_FALSE(engine::AnimationCache::getInstance().registerFiles("", "", file));
        EXPECT_EQ(engine::AnimationCache::getInstance().find("bad" + std::to_string(i)), nullptr);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(file), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(cases[i].where), std::string::npos) << messages[0];
    }
    messages.clear();
    EXPECT_EQ(Animation::create("bad0"), nullptr);
    EXPECT_FALSE(engine::AnimationCache::getInstance().registerFiles("", "", "bad/missing.ExportJson"));
    // One message comes from creating an animation that was never registered, the other from the
    // missing file.
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(AnimationTest, NameFallsBackToTheFileNameAndRegisteringTwiceKeepsTheFirst) {
    // Neither the animation nor its movement has a name here. The file name without its extension
    // stands in for the first, and the index written as text for the second.
    write("publish/boss.ExportJson", R"({"parts": [], "movements": [ {"index": 6, "duration": 1} ]})");
    auto& cache = engine::AnimationCache::getInstance();
    ASSERT_TRUE(cache.registerFiles("", "", "publish/boss.ExportJson"));
    const engine::AnimationData* first = cache.find("boss");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(cache.registerFiles("", "", "publish/boss.ExportJson"));
    // Comparing pointers shows more than equal content: the second call reports success without
    // replacing the data that find handed out earlier.
    EXPECT_EQ(cache.find("boss"), first);
    ASSERT_NE(first->findMovement(6), nullptr);
    EXPECT_EQ(first->findMovement(6)->name, "6");
    EXPECT_TRUE(messages.empty());
}

} // namespace
