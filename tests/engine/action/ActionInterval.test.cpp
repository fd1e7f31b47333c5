/*
 * Checks how timed actions change a node's position, scale, rotation and opacity. Most of the work
 * is table-driven: a row pairs an action factory with the property to read and the values expected
 * over 2 s, and three tests run the same rows with sampled steps, with zero duration and with an
 * overshooting step. The table's numbers depend on the state that resetNode() restores, so it must
 * run before each row. The remaining tests cover frame counts, restarting, reversing, cloning and
 * the instant visibility actions.
 */
#include "engine/action/ActionInterval.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/action/BezierTo.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Hide.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Show.h"
#include "tests/engine/action/ActionTestSupport.h"

using namespace engine;

namespace {

struct Row {
    std::string name;
    // Takes the duration as a parameter so that one row also serves the zero-length test.
    std::function<FiniteTimeAction*(float duration)> make;
    // Reads a single number, so an action that changes two properties needs a row for each, such
    // as "MoveTo x" and "MoveTo y".
    std::function<float(const Node*)> read;
    // (seconds since the start, value) for an action of 2 s; the last sample is the end value.
    std::vector<std::pair<float, float>> samples;
};

// clang-format off
float posX(const Node* n) { return n->getPositionX(); }
float posY(const Node* n) { return n->getPositionY(); }
float scaleX(const Node* n) { return n->getScaleX(); }
float scaleY(const Node* n) { return n->getScaleY(); }
float rotation(const Node* n) { return n->getRotation(); }
float opacity(const Node* n) { return n->getOpacity(); }

// The node starts at (10, 20), scale 1, rotation 30, opacity 100.
const std::vector<Row>& rows() {
    // Values are start + change * time / 2. RotateBy -90 at 0.5 s gives 30 - 22.5 = 7.5. The
    // Bezier points are absolute: at a quarter, x = 10 * 0.84375 + 110 * 0.15625 = 25.625. Opacity
    // is rounded to the nearest whole number, so fading from 100 to 101 gives 100 at 0.9 s
    // (100.45) and 101 at 1.1 s (100.55). FadeIn begins at the current opacity, not at 0: halfway
    // from 100 to 255 is 177.5, read as 178.
    static const std::vector<Row> table = {
        {"MoveTo x", [](float d) { return MoveTo::create(d, {110, -80}); }, posX, {{0, 10}, {0.5f, 35}, {1, 60}, {2, 110}}},
        {"MoveTo y", [](float d) { return MoveTo::create(d, {110, -80}); }, posY, {{0.5f, -5}, {1, -30}, {2, -80}}},
        {"MoveBy x", [](float d) { return MoveBy::create(d, {40, -20}); }, posX, {{0.5f, 20}, {1, 30}, {2, 50}}},
        {"MoveBy y", [](float d) { return MoveBy::create(d, {40, -20}); }, posY, {{0.5f, 15}, {1, 10}, {2, 0}}},
        {"BezierTo x", [](float d) { return BezierTo::create(d, {10, 120}, {110, 120}, {110, 20}); }, posX,
         {{0.5f, 25.625f}, {1, 60}, {2, 110}}},
        {"BezierTo y", [](float d) { return BezierTo::create(d, {10, 120}, {110, 120}, {110, 20}); }, posY,
         {{0.5f, 76.25f}, {1, 95}, {2, 20}}},
        {"ScaleTo uniform x", [](float d) { return ScaleTo::create(d, 3); }, scaleX, {{0.5f, 1.5f}, {1, 2}, {2, 3}}},
        {"ScaleTo uniform y", [](float d) { return ScaleTo::create(d, 3); }, scaleY, {{1, 2}, {2, 3}}},
        {"ScaleTo per axis x", [](float d) { return ScaleTo::create(d, 0.5f, 2); }, scaleX, {{1, 0.75f}, {2, 0.5f}}},
        {"ScaleTo per axis y", [](float d) { return ScaleTo::create(d, 0.5f, 2); }, scaleY, {{1, 1.5f}, {2, 2}}},
        {"RotateBy", [](float d) { return RotateBy::create(d, -90); }, rotation, {{0.5f, 7.5f}, {1, -15}, {2, -60}}},
        {"FadeTo up", [](float d) { return FadeTo::create(d, 200); }, opacity, {{0.5f, 125}, {1, 150}, {2, 200}}},
        {"FadeTo down", [](float d) { return FadeTo::create(d, 0); }, opacity, {{0.3f, 85}, {1.4f, 30}, {2, 0}}},
        {"FadeTo rounds", [](float d) { return FadeTo::create(d, 101); }, opacity, {{0.9f, 100}, {1.1f, 101}, {2, 101}}},
        {"FadeIn", [](float d) { return FadeIn::create(d); }, opacity, {{1, 178}, {2, 255}}},
        {"FadeOut", [](float d) { return FadeOut::create(d); }, opacity, {{0.5f, 75}, {1, 50}, {2, 0}}},
        {"DelayTime", [](float d) { return DelayTime::create(d); }, posX, {{1, 10}, {2, 10}}},
    };
    return table;
}
// clang-format on

class IntervalActions : public ActionOnNodeTest {};

TEST_F(IntervalActions, ValuesAtChosenTimesEndExactlyOnTheEndValue) {
    for (const Row& row : rows()) {
        resetNode();
        SCOPED_TRACE(row.name);
        FiniteTimeAction* action = start(row.make(2.0f));
        float now = 0;
        for (std::size_t i = 0; i < row.samples.size(); ++i) {
            const auto [time, value] = row.samples[i];
            // Samples hold absolute times but step() takes the time passed since the last step, so
            // they must be listed in rising order. Times 0.5, 1 and 2 become steps of 0.5, 0.5 and
            // 1.
            action->step(time - now);
            now = time;
            const bool last = i + 1 == row.samples.size();
            if (last) {
                // The end value must be met exactly; only the samples before it are allowed a
                // rounding error.
                EXPECT_EQ(row.read(_node), value) << "at the end";
                EXPECT_TRUE(action->isDone());
            } else {
                EXPECT_NEAR(row.read(_node), value, 1e-3f) << "at " << time << " s";
                EXPECT_FALSE(action->isDone()) << "at " << time << " s";
            }
        }
    }
}

TEST_F(IntervalActions, ZeroDurationLandsOnTheEndValueInTheFirstStep) {
    for (const Row& row : rows()) {
        resetNode();
        SCOPED_TRACE(row.name);
        FiniteTimeAction* action = start(row.make(0.0f));
        // A zero duration alone must not count as finished, or a caller that checks isDone() first
        // would drop the action before it had any effect.
        EXPECT_FALSE(action->isDone()) << "not done before its first step";
        action->step(0.0f);
        EXPECT_EQ(row.read(_node), row.samples.back().second);
        EXPECT_TRUE(action->isDone());
    }
}

TEST_F(IntervalActions, AnOvershootingStepLandsOnTheEndValue) {
    for (const Row& row : rows()) {
        resetNode();
        SCOPED_TRACE(row.name);
        FiniteTimeAction* action = start(row.make(2.0f));
        action->step(0.7f);
        // Brings the total to 5.7 s for a 2 s action; the excess must not carry the value past its
        // end.
        action->step(5.0f);
        EXPECT_EQ(row.read(_node), row.samples.back().second);
        EXPECT_TRUE(action->isDone());
    }
}

TEST_F(IntervalActions, SixtiethsOfASecondReachTheEndOnTheExpectedFrame) {
    for (float duration : {0.1f, 0.2f, 0.3f, 1.0f, 2.5f}) {
        resetNode();
        FiniteTimeAction* action = start(MoveBy::create(duration, {60, 0}));
        // Adding 0.5 rounds to the nearest frame instead of cutting off a product that falls just
        // short: 0.1 s gives 6 frames, 2.5 s gives 150.
        const int frames = static_cast<int>(duration * 60.0f + 0.5f);
        // Starts at 1 and so runs one frame fewer than needed. The action must still be running
        // then and end on the next frame, although sums of a rounded 1/60 need not equal the
        // duration exactly.
        for (int i = 1; i < frames; ++i) {
            action->step(1.0f / 60.0f);
        }
        EXPECT_FALSE(action->isDone()) << duration;
        action->step(1.0f / 60.0f);
        EXPECT_TRUE(action->isDone()) << duration;
        EXPECT_EQ(_node->getPositionX(), 70.0f) << duration;
    }
}

TEST_F(IntervalActions, StartValuesAreReadWhenTheActionStarts) {
    MoveBy* move = MoveBy::create(1, {5, 5});
    // Retained by hand instead of through start(), because the node has to move between the
    // creation of the action and its start.
    move->retain();
    _node->setPosition(100, 100);
    move->startWithTarget(_node);
    move->step(1);
    EXPECT_EQ(_node->getPosition(), Vec2(105, 105));
    // A second run from where the first ended goes on from there.
    move->startWithTarget(_node);
    move->step(1);
    EXPECT_EQ(_node->getPosition(), Vec2(110, 110));
    move->release();
}

TEST_F(IntervalActions, ByActionsReverseBackToTheStart) {
    FiniteTimeAction* there = start(MoveBy::create(1, {40, -25}));
    there->step(1);
    // The node is at (50, -5) here. The reverse moves by (-40, 25), so it passes x = 30 at half
    // time and ends on the exact starting point.
    FiniteTimeAction* back = start(there->reverse());
    back->step(0.5f);
    EXPECT_NEAR(_node->getPositionX(), 30, 1e-4f);
    back->step(0.5f);
    EXPECT_EQ(_node->getPosition(), Vec2(10, 20));

    FiniteTimeAction* turn = start(RotateBy::create(1, 75));
    turn->step(1);
    FiniteTimeAction* unturn = start(turn->reverse());
    unturn->step(1);
    EXPECT_EQ(_node->getRotation(), 30);

    // Fades swap types when reversed; the cast gives null for any other type.
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1)->reverse()), nullptr);
    EXPECT_FLOAT_EQ(DelayTime::create(0.4f)->reverse()->getDuration(), 0.4f);
}

TEST_F(IntervalActions, ToActionsReverseAsCopiesAndClonesStartFresh) {
    // A move to a fixed point reverses into a move to the same point, so the node ends at (0, 0)
    // and does not return to (10, 20).
    FiniteTimeAction* copy = start(MoveTo::create(1, {0, 0})->reverse());
    copy->step(1);
    EXPECT_EQ(_node->getPosition(), Vec2(0, 0));

    FiniteTimeAction* original = start(ScaleTo::create(1, 2));
    original->step(0.5f);
    // Taken when the original is halfway, at scale 1.5. The clone has the whole second ahead of it
    // and scales from 1.5 to 2.
    FiniteTimeAction* clone = start(original->clone());
    EXPECT_FLOAT_EQ(clone->getDuration(), 1.0f);
    clone->step(1);
    EXPECT_EQ(_node->getScaleX(), 2.0f);
}

TEST_F(IntervalActions, HideAndShowAreInstantAndReverseEachOther) {
    FiniteTimeAction* hide = start(Hide::create());
    hide->step(0);
    EXPECT_FALSE(_node->isVisible());
    EXPECT_TRUE(hide->isDone());
    FiniteTimeAction* show = start(hide->reverse());
    show->step(0);
    EXPECT_TRUE(_node->isVisible());
    EXPECT_NE(dynamic_cast<Hide*>(show->reverse()), nullptr);
}

} // namespace
