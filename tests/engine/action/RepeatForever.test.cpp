/*
 * Steps endlessly repeated actions by hand and checks that time left over at the end of a round
 * goes into the next one. The inner actions are relative, so the node's position or rotation adds
 * up over the rounds and shows how much time was really used. Rounds of no length, reversing and a
 * null inner action are covered too.
 */
#include "engine/action/RepeatForever.h"

#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "tests/engine/action/ActionTestSupport.h"

using namespace engine;

namespace {

class RepeatForeverTest : public ActionOnNodeTest {};

TEST_F(RepeatForeverTest, LeftoverTimeIsCarriedIntoTheNextRound) {
    _node->setPosition(0, 0);
    int rounds = 0;
    std::vector<float> xAtCallback;
    RepeatForever* repeat = start(RepeatForever::create(Sequence::create({
        MoveBy::create(1, {10, 0}),
        CallFunc::create([&] {
            ++rounds;
            xAtCallback.push_back(_node->getPositionX());
        }),
    })));
    repeat->step(0.5f);
    EXPECT_NEAR(_node->getPositionX(), 5, 1e-4f);
    repeat->step(0.75f); // 1.25 s: one round done, a quarter into the second
    EXPECT_EQ(rounds, 1);
    EXPECT_NEAR(_node->getPositionX(), 12.5f, 1e-4f);
    repeat->step(2.0f); // 3.25 s: one frame covers two whole rounds
    EXPECT_EQ(rounds, 3);
    EXPECT_NEAR(_node->getPositionX(), 32.5f, 1e-4f);
    // Exact values: each round must end precisely on its target before its callback runs, even
    // when one step covers several rounds.
    EXPECT_EQ(xAtCallback, (std::vector<float>{10, 20, 30}));
    EXPECT_FALSE(repeat->isDone());
}

TEST_F(RepeatForeverTest, AFrameRhythmDoesNotDrift) {
    RepeatForever* spin = start(RepeatForever::create(RotateBy::create(0.1f, 36)));
    for (int frame = 0; frame < 600; ++frame) { // 10 s: 100 rounds of 36 degrees
        spin->step(1.0f / 60.0f);
    }
    // Six frames make a round. Time lost or gained at the round ends would add up over 100 rounds
    // and exceed the tolerance.
    EXPECT_NEAR(_node->getRotation(), 30.0f + 3600.0f, 0.01f);
    EXPECT_FALSE(spin->isDone());
}

TEST_F(RepeatForeverTest, ARoundOfNoLengthRunsOncePerFrame) {
    int calls = 0;
    RepeatForever* repeat =
        start(RepeatForever::create(Sequence::create({CallFunc::create([&] { ++calls; })})));
    // A round of zero seconds uses up no time, so carrying the rest of the frame onward would
    // never end. One round per step is expected instead.
    for (int frame = 0; frame < 5; ++frame) {
        repeat->step(1.0f / 60.0f);
    }
    EXPECT_EQ(calls, 5);
}

TEST_F(RepeatForeverTest, ReverseRepeatsTheReversedAction) {
    _node->setPosition(0, 0);
    RepeatForever* back = start(RepeatForever::create(MoveBy::create(1, {10, 0}))->reverse());
    back->step(2.5f);
    EXPECT_NEAR(_node->getPositionX(), -25, 1e-4f);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
}

} // namespace
