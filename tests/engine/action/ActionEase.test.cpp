/*
 * Wraps a 100-unit move in each easing curve and steps it by hand, reading the node's x as the
 * eased fraction times 100. All cases loop over one table of curves, so a new curve needs only a
 * row with its factory and three fractions. The fixture's node is shared by all rows, which is why
 * every pass puts it back to x = 0 before starting an action.
 */
#include "engine/action/ActionEase.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/action/EaseBackIn.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/EaseSineIn.h"
#include "engine/action/EaseSineOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "tests/engine/action/ActionTestSupport.h"

using namespace engine;

namespace {

struct Curve {
    std::string name;
    // Makes a new eased action around the given inner one at each call, so no state passes from
    // one run to the next.
    std::function<ActionEase*(ActionInterval*)> wrap;
    float at25, at50, at75; // eased fraction at a quarter, half and three quarters of the time
};

// Worked out by hand from the curves: sine-in 1 - cos(t pi/2), sine-out sin(t pi/2),
// back-in t^2 ((s + 1) t - s) with s = 1.70158, back-out its mirror.
const std::vector<Curve>& curves() {
    static const std::vector<Curve> table = {
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.076120f, 0.292893f,
         0.617317f},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.382683f, 0.707107f,
         0.923880f},
        {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, -0.064137f, -0.087698f,
         0.182590f},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.817410f, 1.087698f,
         1.064137f},
    };
    return table;
}

class Easing : public ActionOnNodeTest {};

TEST_F(Easing, CurvesBendTheInnerActionsTimeAndLandExactly) {
    for (const Curve& curve : curves()) {
        SCOPED_TRACE(curve.name);
        _node->setPosition(0, 0);
        // The inner move lasts 4 s, so each 1 s step is a quarter. For EaseBackIn, x goes to about
        // -6.41, -8.77 and 18.26 before it reaches 100: the fraction may leave 0 to 1 and must not
        // be clamped.
        ActionEase* eased = start(curve.wrap(MoveTo::create(4, {100, 0})));
        EXPECT_FLOAT_EQ(eased->getDuration(), 4.0f);
        const float expected[] = {curve.at25, curve.at50, curve.at75};
        for (float fraction : expected) {
            eased->step(1.0f);
            EXPECT_NEAR(_node->getPositionX(), 100.0f * fraction, 1e-3f);
        }
        eased->step(1.0f);
        EXPECT_TRUE(eased->isDone());
        // Compared exactly, unlike the samples on the way, so rounding in a curve may not leave
        // the node just beside its target.
        EXPECT_EQ(_node->getPositionX(), 100.0f);
    }
}

TEST_F(Easing, ZeroDurationAndOvershootLandExactly) {
    for (const Curve& curve : curves()) {
        SCOPED_TRACE(curve.name);
        _node->setPosition(0, 0);
        ActionEase* instant = start(curve.wrap(MoveTo::create(0, {100, 0})));
        instant->step(0);
        EXPECT_EQ(_node->getPositionX(), 100.0f);
        // The instant move left the node at 100, where the next one would pass without moving at
        // all.
        _node->setPosition(0, 0);
        ActionEase* late = start(curve.wrap(MoveTo::create(1, {100, 0})));
        late->step(0.3f);
        late->step(7.0f);
        EXPECT_EQ(_node->getPositionX(), 100.0f);
        EXPECT_TRUE(late->isDone());
    }
}

TEST_F(Easing, ReverseReplaysTheMotionBackwards) {
    for (const Curve& curve : curves()) {
        SCOPED_TRACE(curve.name);
        _node->setPosition(0, 0);
        ActionEase* forward = start(curve.wrap(MoveBy::create(1, {100, 0})));
        std::vector<float> forwardX;
        for (int i = 0; i < 4; ++i) {
            forward->step(0.25f);
            forwardX.push_back(_node->getPositionX());
        }
        // Starts from x = 100. An eased-in move has to come back eased out: for EaseSineIn the
        // first quarter backwards covers 38.27 units, to 61.73, which is where the forward run was
        // at three quarters.
        FiniteTimeAction* backward = start(forward->reverse());
        // Backwards at time 1 - s the node is where forwards put it at time s.
        for (int i = 2; i >= 0; --i) {
            backward->step(0.25f);
            EXPECT_NEAR(_node->getPositionX(), forwardX[static_cast<std::size_t>(i)], 1e-3f);
        }
        backward->step(0.25f);
        EXPECT_EQ(_node->getPositionX(), 0.0f);
    }
}

} // namespace
