/*
 * Sends touches and key releases through the director's dispatcher and compares what listeners log
 * with the expected sequence. The fixture builds a running scene on the shared Director before
 * each test and resets it afterwards; handlers write into a log held by the fixture or the test.
 * Direct dispatch calls reach the handlers at once, while queued touches, scene changes and the
 * release of removed nodes wait for a main loop frame. That is why many tests run a frame before
 * they check anything. The cases cover order of delivery, claiming and swallowing, and which
 * listeners are silent.
 */
#include "engine/core/EventDispatcher.h"

#include <ostream>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "tests/engine/support/CaseName.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Director is one shared instance, so whatever an earlier test left in it has to go
        // before a new scene starts.
        director()->reset();
        scene = Scene::create();
        director()->runWithScene(scene);
        // The scene change is applied by this frame; after it, nodes added by a test join a scene
        // that is already running and their listeners can hear.
        director()->mainLoop(kFrame);
    }
    void TearDown() override { director()->reset(); }

    static Director* director() { return Director::getInstance(); }
    static EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // A node with a touch listener that logs "<name>:<phase>" and claims when told to.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claims, bool swallows) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The name and the answer are copied because the handler runs long after this call
        // returns. The log is reached through a plain fixture pointer, so handlers must not run
        // once the fixture is gone.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + ":began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        // Tying the listener to the node makes its place in the queue follow draw order, and
        // removing the node drops it.
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    // The parent owns the node once it is added, so the returned pointer is only good while the
    // node stays attached, unless the caller retains it.
    Node* addNode(Node* parent, int z) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }
    // Runs one whole touch: a listener that claims logs began, moved and ended, one that declines
    // logs only began.
    void tap() {
        dispatcher()->dispatchTouch(TouchPhase::Began, Vec2(5, 5));
        dispatcher()->dispatchTouch(TouchPhase::Moved, Vec2(6, 6));
        dispatcher()->dispatchTouch(TouchPhase::Ended, Vec2(6, 6));
    }
    using Log = std::vector<std::string>;

    // Replaced by tests that reset the director midway, as the old pointer must not be used after
    // a reset.
    Scene* scene = nullptr;
    Log log;
};

// Two sibling-or-nested nodes A and B, both listening without claiming: who is asked first.
struct PriorityCase {
    const char* what;
    int zA;
    int zB;
    // Decides what zB is measured against: A's own children when true, the scene's children next
    // to A when false.
    bool bIsChildOfA;
    const char* first;
};
// Names the case in test listings instead of a byte dump.
void PrintTo(const PriorityCase& c, std::ostream* out) {
    *out << c.what;
}

class TouchPriorityTest : public EventDispatcherTest, public ::testing::WithParamInterface<PriorityCase> {};

// Both listeners decline, so the touch goes on to the second one and the log shows the complete
// order of asking.
TEST_P(TouchPriorityTest, FrontMostNodeIsAskedFirst) {
    const PriorityCase c = GetParam();
    Node* a = addNode(scene, c.zA);
    Node* b = addNode(c.bIsChildOfA ? a : scene, c.zB);
    listen(a, "A", false, false);
    listen(b, "B", false, false);
    dispatcher()->dispatchTouch(TouchPhase::Began, Vec2(1, 1));
    // Stops the test here when the count is off, since reading the first entry of an empty log
    // would be undefined.
    ASSERT_EQ(log.size(), 2u) << c.what;
    EXPECT_EQ(log[0], std::string(c.first) + ":began") << c.what;
}

// The descriptions contain spaces and colons, which test names may not, so caseName turns them
// into usable ones. The last two rows differ only in the sign of the child's z: 0 puts B over its
// parent A, -1 puts it under.
INSTANTIATE_TEST_SUITE_P(
    DrawOrder, TouchPriorityTest,
    ::testing::Values(PriorityCase{"equal z: the later sibling is in front", 0, 0, false, "B"},
                      PriorityCase{"higher z is in front", 5, 1, false, "A"},
                      PriorityCase{"negative z behind a zero z", -1, 0, false, "B"},
                      PriorityCase{"a child is drawn over its parent", 0, 0, true, "B"},
                      PriorityCase{"a negative-z child is drawn under its parent", 0, -1, true, "A"}),
    [](const ::testing::TestParamInfo<PriorityCase>& tested) { return caseName(tested.param.what); });

// A z order counts only among siblings. The child's 100 is compared inside backParent, while
// backParent itself has 0 against 1 for the front node, so the whole back branch is asked later.
TEST_F(EventDispatcherTest, ChildOfABackSiblingStaysBehindTheFrontSibling) {
    Node* backParent = addNode(scene, 0);
    Node* front = addNode(scene, 1);
    listen(addNode(backParent, 100), "BackChild", false, false);
    listen(front, "Front", false, false);
    dispatcher()->dispatchTouch(TouchPhase::Began, Vec2(1, 1));
    EXPECT_EQ(log, (Log{"Front:began", "BackChild:began"}));
}

TEST_F(EventDispatcherTest, ReorderingChangesThePriority) {
    Node* a = addNode(scene, 0);
    Node* b = addNode(scene, 0);
    listen(a, "A", false, false);
    listen(b, "B", false, false);
    // With both at 0 the later sibling B would be asked first; raising A to 1 after the listeners
    // were added has to turn that round, so the order cannot be fixed at registration.
    a->setLocalZOrder(1);
    dispatcher()->dispatchTouch(TouchPhase::Began, Vec2(1, 1));
    EXPECT_EQ(log, (Log{"A:began", "B:began"}));
}

TEST_F(EventDispatcherTest, ClaimingAndSwallowing) {
    struct Case {
        const char* what;
        bool frontClaims;
        bool frontSwallows;
        bool backClaims;
        Log expected;
    };
    // Swallowing matters only together with a claim. In the third row F is set to swallow but
    // declines, so B is still asked and, having claimed, gets the move and the end alone.
    const Case cases[] = {
        {"a swallowing claimer keeps the touch", true, true, true, {"F:began", "F:moved", "F:ended"}},
        {"a claimer that does not swallow shares it",
         true,
         false,
         true,
         {"F:began", "B:began", "F:moved", "B:moved", "F:ended", "B:ended"}},
        {"a listener that does not claim passes it on and hears no more",
         false,
         true,
         true,
         {"F:began", "B:began", "B:moved", "B:ended"}},
        {"nobody claims: began only", false, true, false, {"F:began", "B:began"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, so each row rebuilds the scene itself; otherwise
        // listeners of the previous row would log too.
        director()->reset();
        scene = Scene::create();
        director()->runWithScene(scene);
        director()->mainLoop(kFrame);
        log.clear();
        listen(addNode(scene, 0), "B", c.backClaims, true);
        // F has the higher z and is asked before B, so its answer decides whether B hears about
        // the touch.
        listen(addNode(scene, 1), "F", c.frontClaims, c.frontSwallows);
        tap();
        EXPECT_EQ(log, c.expected);
    }
}

// The claim made at the start decides who gets the rest. F arrives at z 10 with the touch still
// open, and although it would be asked first for a new touch, it never saw this one begin.
TEST_F(EventDispatcherTest, LaterEventsGoToTheClaimerEvenWhenAnotherNodeIsInFrontByThen) {
    Node* back = addNode(scene, 0);
    listen(back, "B", true, true);
    dispatcher()->dispatchTouch(TouchPhase::Began, Vec2(1, 1));
    listen(addNode(scene, 10), "F", true, true);
    dispatcher()->dispatchTouch(TouchPhase::Ended, Vec2(1, 1));
    EXPECT_EQ(log, (Log{"B:began", "B:ended"}));
}

TEST_F(EventDispatcherTest, TouchCarriesItsLocations) {
    auto* listener = EventListenerTouchOneByOne::create();
    std::vector<Vec2> seen;
    listener->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back(t->getLocation());
        return true;
    };
    // The end handler sees all three points at once: start (1, 2), previous (3, 4) and current (5,
    // 6). The previous point comes from the move, which is recorded though no move handler is set.
    listener->onTouchEnded = [&](Touch* t, Event*) {
        seen.push_back(t->getStartLocation());
        seen.push_back(t->getPreviousLocation());
        seen.push_back(t->getLocation());
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    dispatcher()->dispatchTouch(TouchPhase::Began, Vec2(1, 2));
    dispatcher()->dispatchTouch(TouchPhase::Moved, Vec2(3, 4));
    dispatcher()->dispatchTouch(TouchPhase::Ended, Vec2(5, 6));
    // The first entry was pushed at the beginning, the other three at the end.
    EXPECT_EQ(seen, (std::vector<Vec2>{{1, 2}, {1, 2}, {3, 4}, {5, 6}}));
}

TEST_F(EventDispatcherTest, ClaimerRemovedDuringTheTouchHearsNoMore) {
    Node* node = addNode(scene, 0);
    listen(node, "N", true, true);
    dispatcher()->dispatchTouch(TouchPhase::Began, Vec2(1, 1));
    node->removeFromParent(); // drops its listener; the node dies at the next drain
    // Lets the removed node be freed while its touch is still open, so the later events must cope
    // with a claimer that no longer exists.
    director()->mainLoop(kFrame);
    dispatcher()->dispatchTouch(TouchPhase::Moved, Vec2(2, 2));
    dispatcher()->dispatchTouch(TouchPhase::Ended, Vec2(2, 2));
    EXPECT_EQ(log, (Log{"N:began"}));
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, HandlerMayRemoveItsOwnNodeAndTheListenersBehindIt) {
    Node* front = addNode(scene, 1);
    Node* back = addNode(scene, 0);
    listen(back, "B", true, true);
    // Built by hand because the handler has to change the scene, which the shared helper's
    // handlers do not do.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("F:began");
        // The listener behind is removed while the touch is still on its way to it, so the
        // dispatch must notice that before calling it.
        back->removeFromParent();
        front->removeFromParent();
        // Declining matters here: a claim might explain B's silence, but after a refusal only the
        // removal can.
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, front);
    dispatcher()->dispatchTouch(TouchPhase::Began, Vec2(1, 1));
    director()->mainLoop(kFrame);
    EXPECT_EQ(log, (Log{"F:began"}));
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, InactiveListenersHearNothing) {
    struct Case {
        const char* what;
        // Gets both the node and its listener, so a row can switch off either one, or reach the
        // parent through the node.
        std::function<void(Node* node, EventListener* listener)> make;
    };
    const Case cases[] = {
        {"node not in any scene",
         [](Node* node, EventListener*) { node->removeFromParentAndCleanup(false); }},
        {"node explicitly paused", [](Node* node, EventListener*) { node->pause(); }},
        {"listener disabled", [](Node*, EventListener* listener) { listener->setEnabled(false); }},
        {"node hidden", [](Node* node, EventListener*) { node->setVisible(false); }},
        {"parent hidden", [](Node* node, EventListener*) { node->getParent()->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // A separate parent for each row lets the last row hide the parent without hiding the
        // scene that later rows would share.
        Node* holder = addNode(scene, 0);
        Node* node = addNode(holder, 0);
        // The first row takes the node out of its parent, which would leave it without an owner
        // while it is still used below.
        node->retain();
        // Claims and swallows, so if the listener were active the tap would leave three entries.
        EventListener* listener = listen(node, "N", true, true);
        c.make(node, listener);
        tap();
        EXPECT_EQ(log, Log{});
        node->release();
        holder->removeFromParent();
    }
}

// The overlay neither claims nor swallows, so nothing in its own answer keeps the touch from the
// scene below. The silence of that scene comes from its being covered.
TEST_F(EventDispatcherTest, ListenersOfASceneUnderAnOverlayHearNothingUntilThePop) {
    listen(addNode(scene, 0), "Below", true, true);
    Scene* overlay = Scene::create();
    listen(addNode(overlay, 0), "Overlay", false, false);
    director()->pushScene(overlay);
    director()->mainLoop(kFrame);
    tap();
    EXPECT_EQ(log, (Log{"Overlay:began"}));
    log.clear();
    // Takes effect in the next frame, after which the old listener hears a full touch again
    // without being registered anew.
    director()->popScene();
    director()->mainLoop(kFrame);
    tap();
    EXPECT_EQ(log, (Log{"Below:began", "Below:moved", "Below:ended"}));
}

TEST_F(EventDispatcherTest, KeyReleaseGoesToEveryActiveKeyboardListener) {
    std::vector<std::string> keys;
    // Handlers copy the name, which may be a temporary, but refer to the list, which lives as long
    // as the test.
    auto keyListener = [&](Node* node, const std::string& name) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [&keys, name](KeyCode key, Event*) {
            keys.push_back(name + (key == KeyCode::Back ? ":back" : ":other"));
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    };
    Node* hidden = addNode(scene, 0);
    hidden->setVisible(false); // keys do not need a visible node
    Node* paused = addNode(scene, 0);
    paused->pause();
    keyListener(scene, "scene");
    keyListener(hidden, "hidden");
    keyListener(paused, "paused");
    keyListener(Node::create(), "loose");
    dispatcher()->dispatchKeyReleased(KeyCode::Back);
    // The hidden node is a child of the scene and therefore drawn over it, so it hears first. The
    // paused node and the one outside the scene are left out.
    EXPECT_EQ(keys, (std::vector<std::string>{"hidden:back", "scene:back"}));
}

TEST_F(EventDispatcherTest, KeysGoToTheFrontMostNodeFirstAndStopWhereTheyAreTaken) {
    // A screen registers first; a dialog over it later, and a hidden piece of the screen drawn
    // behind the dialog: the dialog hears first, whatever order they were added in, and a key it
    // takes reaches nothing beneath.
    std::vector<std::string> heard;
    // A key has no claim to return, so a handler that wants to keep it stops the event itself.
    auto keyListener = [&](Node* node, const std::string& name, bool takes) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [&heard, name, takes](KeyCode, Event* event) {
            heard.push_back(name);
            if (takes) {
                event->stopPropagation();
            }
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    };
    Node* screen = addNode(scene, 0);
    // At -1 this child lies under its own parent, which makes it the last of the three to hear,
    // although it is hidden.
    Node* behind = addNode(screen, -1);
    behind->setVisible(false);
    Node* dialog = addNode(scene, 5);
    keyListener(dialog, "dialog", false);
    keyListener(screen, "screen", false);
    keyListener(behind, "behind", false);
    dispatcher()->dispatchKeyReleased(KeyCode::Back);
    EXPECT_EQ(heard, (std::vector<std::string>{"dialog", "screen", "behind"}));

    heard.clear();
    // At 9 this node is in front of the dialog at 5. It takes the key, so the three listeners
    // heard before stay silent.
    Node* top = addNode(scene, 9);
    keyListener(top, "top", true);
    dispatcher()->dispatchKeyReleased(KeyCode::Back);
    EXPECT_EQ(heard, (std::vector<std::string>{"top"}));
}

TEST_F(EventDispatcherTest, QueuedInputIsDeliveredInTheFrameInOrder) {
    listen(scene, "S", true, true);
    dispatcher()->queueTouch(TouchPhase::Began, Vec2(1, 1));
    dispatcher()->queueTouch(TouchPhase::Ended, Vec2(1, 1));
    // Queueing alone calls no handler; both events wait for the frame and then arrive in the order
    // they were queued.
    EXPECT_EQ(log, Log{});
    director()->mainLoop(kFrame);
    EXPECT_EQ(log, (Log{"S:began", "S:ended"}));
}

TEST_F(EventDispatcherTest, DisablingDropsInputAndCancelsOpenTouches) {
    listen(scene, "S", true, true);
    dispatcher()->dispatchTouch(TouchPhase::Began, Vec2(1, 1));
    // Cancels the claimed touch on the spot, which is the only source of the cancelled entry.
    dispatcher()->setEnabled(false);
    dispatcher()->queueTouch(TouchPhase::Began, Vec2(1, 1));
    // Runs while the dispatcher is disabled, so the queued touch is dropped here and is not kept
    // for later.
    director()->mainLoop(kFrame);
    dispatcher()->dispatchTouch(TouchPhase::Ended, Vec2(1, 1));
    dispatcher()->setEnabled(true);
    dispatcher()->dispatchTouch(TouchPhase::Ended, Vec2(1, 1)); // that touch is over
    EXPECT_EQ(log, (Log{"S:began", "S:cancelled"}));
}

// Counts the touches a layer is offered and those it sees to the end, with an answer chosen by the
// test.
class CountingLayer : public Layer {
public:
    static CountingLayer* create(bool claims) {
        auto* layer = createAutoreleased<CountingLayer>();
        layer->_claims = claims;
        return layer;
    }
    bool onTouchBegan(Touch*, Event*) override {
        // Counts the offer before answering, so a layer that declines still shows that it was
        // asked.
        ++began;
        return _claims;
    }
    void onTouchEnded(Touch*, Event*) override { ++ended; }
    int began = 0;
    int ended = 0;

private:
    bool _claims = true;
};

// The two layers have equal z, so the one added later is in front and gets each touch first.
TEST_F(EventDispatcherTest, TouchEnabledLayerTakesTheTouchesThatReachIt) {
    struct Case {
        const char* what;
        bool frontClaims;
        bool frontSwallows;
        int backBegan;
    };
    // The last number is how often the back layer is offered the touch: 0 only when the front one
    // both claims and swallows.
    for (const Case c :
         {Case{"claims and swallows", true, true, 0}, Case{"claims, not swallowing", true, false, 1},
          Case{"does not claim", false, true, 1}}) {
        SCOPED_TRACE(c.what);
        CountingLayer* back = CountingLayer::create(true);
        CountingLayer* front = CountingLayer::create(c.frontClaims);
        scene->addChild(back);
        scene->addChild(front);
        back->setTouchEnabled(true);
        front->setSwallowsTouches(c.frontSwallows);
        front->setTouchEnabled(true);
        EXPECT_TRUE(front->isTouchEnabled());
        tap();
        EXPECT_EQ(front->began, 1);
        // The end of a touch goes to claimers only, so a layer that declined stays at 0.
        EXPECT_EQ(front->ended, c.frontClaims ? 1 : 0);
        EXPECT_EQ(back->began, c.backBegan);
        front->setTouchEnabled(false);
        // With touches switched off, a second tap must leave the front layer's count at 1.
        tap();
        EXPECT_EQ(front->began, 1);
        // Both layers leave before the next row, or their listeners would join in and the final
        // count would not be zero.
        back->removeFromParent();
        front->removeFromParent();
    }
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, LayerCleanedUpIsNoLongerTouchEnabled) {
    CountingLayer* layer = CountingLayer::create(true);
    // Keeps the layer alive through the removal, so it can be questioned and added again.
    layer->retain();
    scene->addChild(layer);
    layer->setTouchEnabled(true);
    layer->removeFromParent();
    EXPECT_FALSE(layer->isTouchEnabled());
    // Coming back to the scene does not bring touch handling back; it has to be enabled again.
    scene->addChild(layer);
    tap();
    EXPECT_EQ(layer->began, 0);
    layer->release();
}

} // namespace
} // namespace engine
