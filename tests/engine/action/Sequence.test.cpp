/*
 * Steps sequences by hand and checks how their total time is divided among the inner actions,
 * including frames that cross one or more boundaries. Callbacks append a character to a log, so a
 * single string shows which ran, in what order and how often. Relative moves show where the node
 * was when an inner action started. Reversing, cloning and invalid lists are checked at the end.
 */
#include "engine/action/Sequence.h"

#include <string>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RotateBy.h"
#include "tests/engine/action/ActionTestSupport.h"

using namespace engine;

namespace {

class SequenceTest : public ActionOnNodeTest {
protected:
    CallFunc* note(char c) {
        return CallFunc::create([this, c] { _log += c; });
    }
    std::string _log;
};

TEST_F(SequenceTest, TimeIsSplitByEachActionsShare) {
    _node->setPosition(0, 0);
    // The first move owns 1 s of the 4 and the second 3 s. At 2 s the second is a third of the way
    // through, which puts y at 100.
    Sequence* seq = start(Sequence::create({MoveTo::create(1, {100, 0}), MoveTo::create(3, {100, 300})}));
    EXPECT_FLOAT_EQ(seq->getDuration(), 4.0f);
    seq->step(0.5f);
    EXPECT_EQ(_node->getPosition(), Vec2(50, 0));
    seq->step(0.5f);
    EXPECT_EQ(_node->getPosition(), Vec2(100, 0));
    seq->step(1.0f);
    EXPECT_NEAR(_node->getPositionY(), 100, 1e-3f);
    seq->step(2.0f);
    EXPECT_EQ(_node->getPosition(), Vec2(100, 300));
    EXPECT_TRUE(seq->isDone());
}

TEST_F(SequenceTest, AFrameAcrossTheBoundaryFinishesTheFirstBeforeTheSecondStarts) {
    _node->setPosition(0, 0);
    Sequence* seq = start(Sequence::create({MoveBy::create(1, {100, 0}), MoveBy::create(1, {0, 100})}));
    seq->step(0.5f);
    // Reaches 1.5 s: the first move gets the 0.5 s it still needs and the second the other 0.5 s,
    // hence y = 50.
    seq->step(1.0f);
    // The second move started from (100, 0), where the first one ended exactly.
    EXPECT_EQ(_node->getPositionX(), 100.0f);
    EXPECT_NEAR(_node->getPositionY(), 50, 1e-3f);
}

TEST_F(SequenceTest, CallbacksRunOnceInOrderEvenWhenOneFrameCrossesSeveral) {
    _node->setPosition(0, 0);
    // Starts at a value the move does not pass through, so a callback that did not run would be
    // noticed.
    float xWhenC = -1;
    Sequence* seq = start(Sequence::create({
        note('a'),
        DelayTime::create(0.1f),
        note('b'),
        MoveBy::create(0.1f, {10, 0}),
        CallFunc::create([&] {
            xWhenC = _node->getPositionX();
            _log += 'c';
        }),
        DelayTime::create(1.0f),
        note('d'),
    }));
    seq->step(0.0f);
    EXPECT_EQ(_log, "a");
    // The callbacks are due at 0, 0.1, 0.2 and 1.2 s. This step goes from 0 to 0.5 s and must run
    // b and c but not repeat a; d waits until the time passes 1.2 s.
    seq->step(0.5f);
    EXPECT_EQ(_log, "abc");
    EXPECT_EQ(xWhenC, 10.0f) << "the move ended exactly before the callback after it";
    seq->step(0.3f);
    EXPECT_EQ(_log, "abc");
    seq->step(10.0f);
    EXPECT_EQ(_log, "abcd");
    EXPECT_TRUE(seq->isDone());
}

TEST_F(SequenceTest, ASequenceOfCallbacksOnlyRunsThemAllInItsFirstStep) {
    Sequence* seq = start(Sequence::create({note('x'), note('y'), note('z')}));
    EXPECT_FLOAT_EQ(seq->getDuration(), 0.0f);
    seq->step(1.0f / 60.0f);
    EXPECT_EQ(_log, "xyz");
    EXPECT_TRUE(seq->isDone());
}

TEST_F(SequenceTest, ACallbackAfterADelayFiresOnTheFrameTheDelayEnds) {
    Sequence* seq =
        start(Sequence::create({DelayTime::create(0.2f), note('!'), DelayTime::create(0.1f), note('.')}));
    for (int frame = 1; frame <= 18; ++frame) {
        seq->step(1.0f / 60.0f);
        // Checked on every frame, so a callback that is one frame early or late fails: 0.2 s is
        // frame 12 and 0.3 s is frame 18.
        EXPECT_EQ(_log, frame < 12 ? "" : frame < 18 ? "!" : "!.") << "frame " << frame;
    }
    EXPECT_TRUE(seq->isDone());
}

TEST_F(SequenceTest, ReverseRunsTheReversedActionsLastFirst) {
    _node->setPosition(0, 0);
    Sequence* forward = start(Sequence::create({MoveBy::create(1, {10, 0}), RotateBy::create(1, 90)}));
    forward->step(2);
    ASSERT_EQ(_node->getRotation(), 120.0f);
    Sequence* backward = start(forward->reverse());
    // The rotation was last and is undone first, so after one second the angle is back at 30 while
    // x is still 10.
    backward->step(1);
    EXPECT_EQ(_node->getRotation(), 30.0f);
    EXPECT_EQ(_node->getPositionX(), 10.0f);
    backward->step(1);
    EXPECT_EQ(_node->getPositionX(), 0.0f);
}

TEST_F(SequenceTest, ACloneRunsTheSameStepsAgain) {
    Sequence* first = start(Sequence::create({note('a'), DelayTime::create(1), note('b')}));
    first->step(2);
    Sequence* second = start(first->clone());
    second->step(0.5f);
    // The clone starts from its beginning although the original has finished: its first callback
    // runs at once and the second after its own full delay.
    EXPECT_EQ(_log, "aba");
    second->step(0.5f);
    EXPECT_EQ(_log, "abab");
}

TEST_F(SequenceTest, EmptyOrNullListsMakeNoSequence) {
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    // One null entry rejects the whole list, even when the entries before it are valid.
    EXPECT_EQ(Sequence::create({note('a'), nullptr}), nullptr);
}

} // namespace
