/*
 * Checks that actions grouped in a Spawn run side by side, last as long as the longest of them and
 * still land on exact end values. The tests advance the action by hand with step, so the elapsed
 * time is known at each check. Rotations are counted from the 30 degrees the fixture's node begins
 * with.
 */
#include "engine/action/Spawn.h"

#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "tests/engine/action/ActionTestSupport.h"

using namespace engine;

namespace {

class SpawnTest : public ActionOnNodeTest {};

TEST_F(SpawnTest, TheShorterActionEndsExactlyAndWaitsForTheLonger) {
    _node->setPosition(0, 0);
    Spawn* both = start(Spawn::create({MoveBy::create(1, {100, 0}), RotateBy::create(2, 90)}));
    EXPECT_FLOAT_EQ(both->getDuration(), 2.0f);
    both->step(0.5f);
    EXPECT_NEAR(_node->getPositionX(), 50, 1e-3f);
    EXPECT_NEAR(_node->getRotation(), 52.5f, 1e-3f);
    both->step(1.0f);
    // At 1.5 s the move is 0.5 s past its end and must sit on 100 without overshooting, while the
    // rotation is at 30 + 90 * 0.75 = 97.5.
    EXPECT_EQ(_node->getPositionX(), 100.0f);
    EXPECT_NEAR(_node->getRotation(), 97.5f, 1e-3f);
    EXPECT_FALSE(both->isDone());
    both->step(0.5f);
    EXPECT_EQ(_node->getRotation(), 120.0f);
    EXPECT_TRUE(both->isDone());
}

TEST_F(SpawnTest, ACallbackInsideRunsOnce) {
    int calls = 0;
    Spawn* both = start(Spawn::create({CallFunc::create([&] { ++calls; }), ScaleTo::create(0.5f, 2)}));
    // 40 steps last about 0.67 s, beyond the 0.5 s of the scale, so a callback fired again after
    // the end would be counted.
    for (int i = 0; i < 40; ++i) {
        both->step(1.0f / 60.0f);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(_node->getScale(), 2.0f);
}

TEST_F(SpawnTest, ReversePlaysTheWholeSpawnBackwards) {
    _node->setPosition(0, 0);
    Spawn* forward = start(Spawn::create({MoveBy::create(2, {20, 0}), RotateBy::create(1, 90)}));
    struct Sample {
        float x, rotation;
    };
    std::vector<Sample> seen;
    for (int i = 0; i < 4; ++i) {
        forward->step(0.5f);
        seen.push_back({_node->getPositionX(), _node->getRotation()});
    }
    Spawn* backward = start(forward->reverse());
    EXPECT_FLOAT_EQ(backward->getDuration(), 2.0f);
    // seen[3] is the pose the reverse starts from, so the comparison begins at seen[2]. Forward,
    // the rotation used only the first second; backward it must therefore wait a second before it
    // turns: 120, 120, then 75.
    for (int i = 2; i >= 0; --i) {
        backward->step(0.5f);
        EXPECT_NEAR(_node->getPositionX(), seen[static_cast<std::size_t>(i)].x, 1e-3f) << i;
        EXPECT_NEAR(_node->getRotation(), seen[static_cast<std::size_t>(i)].rotation, 1e-3f) << i;
    }
    backward->step(0.5f);
    EXPECT_EQ(_node->getPositionX(), 0.0f);
    EXPECT_EQ(_node->getRotation(), 30.0f);
}

TEST_F(SpawnTest, ThePopInOfADialogReachesItsValuesOnTime) {
    // Scale 0.5 -> 1.1 with a fade to full opacity over 0.2 s, then 1.1 -> 1.0 over 0.1 s.
    _node->setScale(0.5f);
    _node->setOpacity(0);
    Sequence* popIn = start(Sequence::create({
        Spawn::create({ScaleTo::create(0.2f, 1.1f), FadeTo::create(0.2f, 255)}),
        ScaleTo::create(0.1f, 1.0f),
    }));
    for (int frame = 0; frame < 12; ++frame) {
        popIn->step(1.0f / 60.0f);
    }
    EXPECT_FLOAT_EQ(_node->getScale(), 1.1f);
    EXPECT_EQ(_node->getOpacity(), 255);
    for (int frame = 0; frame < 6; ++frame) {
        popIn->step(1.0f / 60.0f);
    }
    EXPECT_EQ(_node->getScale(), 1.0f);
    EXPECT_TRUE(popIn->isDone());
}

} // namespace
