/*
 * Runs actions through the manager and checks the order they step in, when they are released, and
 * what happens when a callback adds or removes actions or frees a node in the middle of an update.
 * Callbacks append words to a log, which is then compared with the expected order. Probe nodes set
 * a flag when they are destroyed, so that a test can tell freeing from mere detaching. The last
 * group drives the same actions through the director's main loop, counting frames of 1/60 s on
 * nodes in a running scene.
 */
#include "engine/action/ActionManager.h"

#include <string>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A node that reports its destruction, so a test can tell that a removal really freed it.
class ProbeNode : public Node {
public:
    // The caller's flag is written when the node dies, so it must outlive the node. The pointer to
    // it is set before init() because the destructor writes through it without a null check.
    static ProbeNode* create(bool& destroyed) {
        auto* node = new ProbeNode();
        node->_destroyed = &destroyed;
        node->init();
        node->autorelease();
        return node;
    }
    ~ProbeNode() override { *_destroyed = true; }

private:
    bool* _destroyed = nullptr;
};

class ActionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        _manager = Director::getInstance()->getActionManager();
        _parent = Node::create();
        // Keeps the parent alive when a test or addProbe() drains the pool. The parent in turn
        // keeps alive the nodes the tests add to it.
        _parent->retain();
    }
    void TearDown() override {
        _parent->release();
        AutoreleasePool::getInstance().drain();
        // The pool is drained once more after the reset, so that objects autoreleased while the
        // director resets are also gone before the next test.
        Director::getInstance()->reset();
        AutoreleasePool::getInstance().drain();
    }
    // Each callback adds its text and a space, so a log of "a1 a2 " shows both the order and the
    // number of calls.
    CallFunc* note(const std::string& text) {
        return CallFunc::create([this, text] { _log += text + " "; });
    }
    // A child of _parent that only the parent keeps alive.
    ProbeNode* addProbe(bool& destroyed) {
        ProbeNode* node = ProbeNode::create(destroyed);
        _parent->addChild(node);
        // Drops the reference left by create(), so that removing the node from its parent destroys
        // it at once. The drain also frees anything else that only the pool was holding, which is
        // why the tests call this before they create their other nodes.
        AutoreleasePool::getInstance().drain();
        return node;
    }

    ActionManager* _manager = nullptr;
    Node* _parent = nullptr;
    std::string _log;
};

TEST_F(ActionManagerTest, TargetsStepInFirstUseOrderAndTheirActionsInAddedOrder) {
    Node* a = Node::create();
    Node* b = Node::create();
    _parent->addChild(a);
    _parent->addChild(b);
    _manager->addAction(note("a1"), a, false);
    _manager->addAction(note("b1"), b, false);
    // Added last but stepped before b1: a target keeps the place of its first action, and all its
    // actions run before the next target's turn.
    _manager->addAction(note("a2"), a, false);
    EXPECT_EQ(_manager->getNumberOfRunningActionsInTarget(a), 2u);
    EXPECT_EQ(_manager->getNumberOfRunningActions(), 3u);
    _manager->update(kFrame);
    EXPECT_EQ(_log, "a1 a2 b1 ");
    EXPECT_EQ(_manager->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, FinishedActionsAreReleased) {
    MoveBy* move = MoveBy::create(2 * kFrame, {1, 0});
    move->retain();
    _manager->addAction(move, _parent, false);
    AutoreleasePool::getInstance().drain();
    // After the drain, one reference is the test's and the other the manager's. The action lasts
    // two frames, so the manager keeps its reference through the first update and gives it up in
    // the second.
    EXPECT_EQ(move->getReferenceCount(), 2u);
    _manager->update(kFrame);
    EXPECT_EQ(_manager->getNumberOfRunningActionsInTarget(_parent), 1u);
    _manager->update(kFrame);
    EXPECT_EQ(_manager->getNumberOfRunningActionsInTarget(_parent), 0u);
    EXPECT_EQ(move->getReferenceCount(), 1u);
    EXPECT_EQ(_parent->getPositionX(), 1.0f);
    move->release();
}

TEST_F(ActionManagerTest, ActionsAddedDuringAnUpdateFirstStepInTheNextOne) {
    Node* other = Node::create();
    _parent->addChild(other);
    // The callback adds one action to the target being stepped and one to a target whose turn has
    // not come yet. Neither may run in the same update, and the two that remain afterwards show
    // that the callback itself was already taken out.
    _manager->addAction(CallFunc::create([&] {
                            _manager->addAction(note("same"), _parent, false);
                            _manager->addAction(note("other"), other, false);
                        }),
                        _parent, false);
    _manager->update(kFrame);
    EXPECT_EQ(_log, "");
    EXPECT_EQ(_manager->getNumberOfRunningActions(), 2u);
    _manager->update(kFrame);
    EXPECT_EQ(_log, "same other ");
}

TEST_F(ActionManagerTest, AnActionThatRemovesItsNodeFinishesSafely) {
    bool destroyed = false;
    ProbeNode* child = addProbe(destroyed);
    // The move fills the whole frame, so the removal happens in the same step and destroys the
    // child while its own sequence is still being stepped. The sequence must stay alive until that
    // step returns.
    _manager->addAction(
        Sequence::create({MoveBy::create(kFrame, {5, 0}), RemoveSelf::create(), note("after")}), child,
        false);
    _manager->update(kFrame);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(_parent->getChildrenCount(), 0u);
    // The removal cleaned the node up, so nothing after it in the sequence ran on the removed node.
    EXPECT_EQ(_log, "");
    EXPECT_EQ(_manager->getNumberOfRunningActions(), 0u);
    // A further update would touch the freed node if the manager still had an entry for it.
    _manager->update(kFrame);
}

TEST_F(ActionManagerTest, ACallbackThatStopsAllActionsOfItsNodeEndsThemAtOnce) {
    Node* node = Node::create();
    _parent->addChild(node);
    _manager->addAction(Sequence::create({note("first"), CallFunc::create([node] { node->stopAllActions(); }),
                                          note("never")}),
                        node, false);
    // Here to show that the stop reaches the node's other actions too: the update of 2 s is long
    // enough to end this delay if it were still running.
    _manager->addAction(Sequence::create({DelayTime::create(1), note("neither")}), node, false);
    _manager->update(kFrame);
    _manager->update(2.0f);
    EXPECT_EQ(_log, "first ");
    EXPECT_EQ(_manager->getNumberOfRunningActionsInTarget(node), 0u);
}

TEST_F(ActionManagerTest, ACallbackThatFreesItsNodeAndRunsANewActionIsSafe) {
    bool destroyed = false;
    ProbeNode* child = addProbe(destroyed);
    Node* survivor = Node::create();
    _parent->addChild(survivor);
    // The first call destroys the node this callback runs on, and the callback then goes on to use
    // the manager. Its captures must therefore outlive the node, and the addition must work while
    // the freed target's entry is being dropped.
    _manager->addAction(CallFunc::create([&, child] {
                            child->removeFromParent();
                            _manager->addAction(note("later"), survivor, false);
                        }),
                        child, false);
    _manager->addAction(note("child's second"), child, false);
    _manager->update(kFrame);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(_log, "");
    _manager->update(kFrame);
    EXPECT_EQ(_log, "later ");
}

TEST_F(ActionManagerTest, ANodeDestroyedMidUpdateHasItsActionsDroppedUnstepped) {
    bool destroyed = false;
    ProbeNode* victim = addProbe(destroyed);
    Node* killer = Node::create();
    _parent->addChild(killer);
    // The killer's action runs first (its target was used first) and frees the victim.
    _manager->addAction(CallFunc::create([&] { victim->removeFromParentAndCleanup(false); }), killer, false);
    // A round of no length writes to the log on each step, so even one step on the freed node
    // would show.
    _manager->addAction(RepeatForever::create(Sequence::create({DelayTime::create(0), note("victim")})),
                        victim, false);
    _manager->update(kFrame);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(_log, "");
    EXPECT_EQ(_manager->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, PausedTargetsWaitAndThePauseIsRememberedWithoutActions) {
    Node* node = Node::create();
    _parent->addChild(node);
    // The node has no actions yet, so the manager must remember the pause by itself. Adding an
    // action with paused = false does not lift it.
    _manager->pauseTarget(node);
    _manager->addAction(note("paused"), node, false);
    _manager->update(kFrame);
    EXPECT_EQ(_log, "");
    EXPECT_EQ(_manager->getNumberOfRunningActionsInTarget(node), 1u);
    _manager->resumeTarget(node);
    _manager->update(kFrame);
    EXPECT_EQ(_log, "paused ");

    // With paused = true the addition pauses the whole target, although it was resumed before.
    _manager->addAction(note("added paused"), node, true);
    _manager->update(kFrame);
    EXPECT_EQ(_log, "paused ");
    EXPECT_TRUE(_manager->isTargetPaused(node));
}

TEST_F(ActionManagerTest, ActionsAreFoundAndRemovedByTag) {
    Node* node = Node::create();
    _parent->addChild(node);
    Action* slow = DelayTime::create(1);
    slow->setTag(7);
    _manager->addAction(slow, node, false);
    // Left without the tag, so it must survive the removal by tag and be the one action counted
    // afterwards.
    _manager->addAction(DelayTime::create(1), node, false);
    EXPECT_EQ(_manager->getActionByTag(7, node), slow);
    EXPECT_EQ(_manager->getActionByTag(8, node), nullptr);
    _manager->removeActionByTag(7, node);
    EXPECT_EQ(_manager->getActionByTag(7, node), nullptr);
    EXPECT_EQ(_manager->getNumberOfRunningActionsInTarget(node), 1u);
    _manager->removeAllActionsFromTarget(node);
    EXPECT_EQ(_manager->getNumberOfRunningActionsInTarget(node), 0u);
}

TEST_F(ActionManagerTest, ManyTargetsKeepTheirOwnActionsThroughRemovalsInAnyOrder) {
    // Enough targets for the table of targets to grow several times; every third loses its actions
    // by removal, every fifth by finishing, the others keep theirs, and the rest are found alike.
    std::vector<Node*> nodes;
    for (int i = 0; i < 500; ++i) {
        Node* node = Node::create();
        _parent->addChild(node);
        nodes.push_back(node);
        // Multiples of 5 get a delay of one frame, which is over after the first update below; the
        // others get a full second and last through the test. Even indices get a second, long
        // delay as well.
        _manager->addAction(
            i % 5 == 0 ? static_cast<Action*>(DelayTime::create(kFrame)) : DelayTime::create(1), node, false);
        if (i % 2 == 0) {
            _manager->addAction(DelayTime::create(1), node, false);
        }
    }
    // Counts down from 499 in threes to 1, so it clears the nodes whose index leaves 1 when
    // divided by 3.
    for (int i = 499; i >= 0; i -= 3) {
        _manager->removeAllActionsFromTarget(nodes[static_cast<std::size_t>(i)]);
    }
    _manager->update(kFrame);
    _manager->update(kFrame);
    std::size_t total = 0;
    for (int i = 0; i < 500; ++i) {
        // Zero for the cleared nodes, otherwise one for a long first delay plus one for an even
        // index. Node 6 keeps 2, node 20 keeps 1 because its short delay has ended, and node 5
        // keeps none.
        std::size_t expected = (499 - i) % 3 == 0 ? 0 : (i % 5 == 0 ? 0 : 1) + (i % 2 == 0 ? 1 : 0);
        total += expected;
        EXPECT_EQ(_manager->getNumberOfRunningActionsInTarget(nodes[static_cast<std::size_t>(i)]), expected)
            << i;
    }
    EXPECT_EQ(_manager->getNumberOfRunningActions(), total);
    // A node without actions and a null target must both give a count of 0, not an error.
    EXPECT_EQ(_manager->getNumberOfRunningActionsInTarget(_parent), 0u);
    EXPECT_EQ(_manager->getNumberOfRunningActionsInTarget(nullptr), 0u);

    // Nearly all go: the table shrinks, and the three left are still found.
    for (std::size_t i = 4; i < nodes.size(); ++i) {
        _manager->removeAllActionsFromTarget(nodes[i]);
    }
    _manager->update(kFrame);
    EXPECT_EQ(_manager->getNumberOfRunningActionsInTarget(nodes[0]), 1u);
    EXPECT_EQ(_manager->getNumberOfRunningActionsInTarget(nodes[2]), 2u);
    EXPECT_EQ(_manager->getNumberOfRunningActionsInTarget(nodes[3]), 1u);
    // Nodes 0, 2 and 3 hold 1, 2 and 1 actions. Node 1 was already cleared by the countdown.
    EXPECT_EQ(_manager->getNumberOfRunningActions(), 4u);
}

// Through the director's frame, as the game runs them: the pop-in and pop-out of a dialog.
class ActionFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        _scene = Scene::create();
        Director::getInstance()->runWithScene(_scene);
        // A frame of no length gets the scene going before a test counts its frames, without using
        // up any action time.
        Director::getInstance()->mainLoop(0);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        AutoreleasePool::getInstance().drain();
    }
    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            Director::getInstance()->mainLoop(kFrame);
        }
    }
    Scene* _scene = nullptr;
};

TEST_F(ActionFrameTest, PopInIsAtScale1Point1After0Point2SecondsAnd1After0Point3) {
    Node* dialog = Node::create();
    _scene->addChild(dialog);
    dialog->setOpacity(0);
    dialog->setScale(0.5f);
    dialog->runAction(Sequence::create({
        Spawn::create({ScaleTo::create(0.2f, 1.1f), FadeTo::create(0.2f, 255)}),
        ScaleTo::create(0.1f, 1.0f),
    }));
    // Twelve frames are 0.2 s, the length of the spawn. The sequence counts as a single running
    // action however many steps it has, so the count stays 1 until the six frames of the last
    // scaling are over.
    frames(12);
    EXPECT_FLOAT_EQ(dialog->getScale(), 1.1f);
    EXPECT_EQ(dialog->getOpacity(), 255);
    EXPECT_EQ(dialog->getNumberOfRunningActions(), 1u);
    frames(6);
    EXPECT_EQ(dialog->getScale(), 1.0f);
    EXPECT_EQ(dialog->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionFrameTest, PopOutRemovesTheNodeAt0Point2Seconds) {
    bool destroyed = false;
    ProbeNode* dialog = ProbeNode::create(destroyed);
    _scene->addChild(dialog);
    dialog->setScale(1.0f);
    dialog->runAction(Sequence::create({
        Spawn::create({ScaleTo::create(0.2f, 0.5f), FadeTo::create(0.2f, 0)}),
        RemoveSelf::create(),
    }));
    // One frame short of 0.2 s, the dialog must still be attached and not fully faded.
    frames(11);
    EXPECT_EQ(dialog->getParent(), _scene);
    EXPECT_GT(dialog->getOpacity(), 0);
    frames(1);
    EXPECT_EQ(_scene->getChildrenCount(), 0u);
    // The pool is not drained by hand here, so the reference from create() must have been dropped
    // by the main loop for the node to be gone. The dialog pointer may not be used from here on.
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionFrameTest, ActionsOfANodeOutsideTheRunningSceneWaitUntilItJoins) {
    Node* node = Node::create();
    // No parent holds the node while the first frames run, so the test has to.
    node->retain();
    node->runAction(MoveBy::create(kFrame, {3, 0}));
    // The move lasts one frame and would be over by now if it had been stepped outside the scene.
    frames(2);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    _scene->addChild(node);
    frames(1);
    EXPECT_EQ(node->getPositionX(), 3.0f);
    node->release();
}

} // namespace
