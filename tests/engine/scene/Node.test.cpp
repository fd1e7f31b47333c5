/*
 * Pins down what a node does as part of a tree: transforms between local, parent and world space,
 * drawing order, tags, ownership, opacity, and entering or leaving a running scene. Most checks
 * build a small tree by hand and query it directly; the lifecycle test also runs the Director for
 * one frame, because nodes enter through a running scene. A table of cases drives the transform
 * checks in both directions. The Director is shared state, so the fixture resets it on both sides
 * of each test.
 */
#include "engine/scene/Node.h"

#include <ostream>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "tests/engine/support/CaseName.h"

namespace engine {
namespace {

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override { Director::getInstance()->reset(); }

    // Compares within 0.001, since a turn by 90 or 180 degrees goes through floating-point maths
    // and seldom lands on exact whole numbers. The text in what tells which case or step failed.
    static void expectNear(const Vec2& actual, const Vec2& expected, const std::string& what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    }
};

// One node of content size 100 x 50 in a parent with no transform: where a local point lands.
struct TransformCase {
    // Shown on failure and also turned into the test's name by caseName, so it must stay distinct
    // from the others once punctuation is dropped.
    const char* what;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY;
    // In degrees, with positive values turning clockwise while y points up.
    float rotation;
    // When true, position places the bottom-left corner instead of the anchor point; scale and
    // rotation still work about the anchor.
    bool ignoreAnchor;
    // A point in the node's own space, measured from the bottom-left corner of its content.
    Vec2 local;
    Vec2 inParent;
};
// Names the case in test listings instead of a byte dump.
void PrintTo(const TransformCase& c, std::ostream* out) {
    *out << c.what;
}

class NodeTransformTest : public NodeTest, public ::testing::WithParamInterface<TransformCase> {};

// Checks the transform and its inverse with the same pair of points. The node has no parent, so
// the parent space of the first check and the world space that convertToNodeSpace starts from are
// the same. A case with a zero scale could not be used here, as it has no inverse.
TEST_P(NodeTransformTest, LocalPointLandsInTheParent) {
    const TransformCase c = GetParam();
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    expectNear(node->getNodeToParentTransform().apply(c.local), c.inParent, c.what);
    expectNear(node->convertToNodeSpace(c.inParent), c.local, std::string(c.what) + " (back)");
}

// To work out a case, take the local point's offset from the anchor, scale it, turn it, then add
// where the anchor lands. For "right goes down", (100, 25) is (50, 0) from the centre, and a
// clockwise quarter turn makes it (0, -50). With the anchor ignored, the anchor lands at position
// plus (50, 25): at scale 2 the corner's offset (-50, -25) doubles to (-100, -50) and ends at
// (-50, -25). Test names must be unique and alphanumeric; "-90 degrees" loses its sign in
// caseName, and only the word "anticlockwise" and the rest of the text keep such names apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransformTest,
    ::testing::Values(
        TransformCase{"bottom-left anchor: the corner sits at the position",
                      {0, 0},
                      {10, 20},
                      1,
                      1,
                      0,
                      false,
                      {0, 0},
                      {10, 20}},
        TransformCase{
            "bottom-left anchor: far corner", {0, 0}, {10, 20}, 1, 1, 0, false, {100, 50}, {110, 70}},
        TransformCase{"centre anchor: the centre sits at the position",
                      {0.5f, 0.5f},
                      {100, 100},
                      1,
                      1,
                      0,
                      false,
                      {50, 25},
                      {100, 100}},
        TransformCase{"centre anchor: the corner is half a size off",
                      {0.5f, 0.5f},
                      {100, 100},
                      1,
                      1,
                      0,
                      false,
                      {0, 0},
                      {50, 75}},
        TransformCase{"90 degrees turns clockwise: right goes down",
                      {0.5f, 0.5f},
                      {0, 0},
                      1,
                      1,
                      90,
                      false,
                      {100, 25},
                      {0, -50}},
        TransformCase{"90 degrees turns clockwise: up goes right",
                      {0.5f, 0.5f},
                      {0, 0},
                      1,
                      1,
                      90,
                      false,
                      {50, 50},
                      {25, 0}},
        TransformCase{"-90 degrees turns anticlockwise", {0, 0}, {0, 0}, 1, 1, -90, false, {10, 0}, {0, 10}},
        TransformCase{"180 degrees about the corner", {0, 0}, {5, 5}, 1, 1, 180, false, {10, 0}, {-5, 5}},
        TransformCase{"scale per axis about the anchor", {0, 0}, {0, 0}, 2, 3, 0, false, {10, 10}, {20, 30}},
        TransformCase{
            "scale about a centre anchor", {0.5f, 0.5f}, {0, 0}, 2, 2, 0, false, {100, 50}, {100, 50}},
        TransformCase{"negative x scale mirrors", {0.5f, 0.5f}, {0, 0}, -1, 1, 0, false, {100, 25}, {-50, 0}},
        TransformCase{"ignored anchor: bottom-left at the position",
                      {0.5f, 0.5f},
                      {10, 10},
                      1,
                      1,
                      0,
                      true,
                      {0, 0},
                      {10, 10}},
        TransformCase{"ignored anchor still scales about the centre",
                      {0.5f, 0.5f},
                      {0, 0},
                      2,
                      2,
                      0,
                      true,
                      {0, 0},
                      {-50, -25}},
        TransformCase{"ignored anchor still turns about the centre",
                      {0.5f, 0.5f},
                      {0, 0},
                      1,
                      1,
                      180,
                      true,
                      {0, 0},
                      {100, 50}}),
    [](const ::testing::TestParamInfo<TransformCase>& tested) { return caseName(tested.param.what); });

// Neither node has a content size, so anchors play no part and the numbers come from position,
// rotation and scale alone. No scene is needed: conversion walks the parent chain as it stands.
TEST_F(NodeTest, NodeAndWorldSpaceThroughAParentChain) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setRotation(90);
    Node* child = Node::create();
    child->setPosition(10, 0);
    child->setScale(2);
    parent->addChild(child);
    // The child's origin: (10, 0) in the parent, turned clockwise to (0, -10).
    expectNear(child->convertToWorldSpace(Vec2(0, 0)), Vec2(100, 190), "origin");
    // One unit along the child's x: doubled, then turned to point down.
    expectNear(child->convertToWorldSpace(Vec2(1, 0)), Vec2(100, 188), "x axis");
    // Undoes the whole chain, the parent's turn and the child's doubling included.
    expectNear(child->convertToNodeSpace(Vec2(100, 188)), Vec2(1, 0), "back");
    // Stops one level higher: (100, 190) is (0, -10) from the parent's position, which turns back
    // to (10, 0).
    expectNear(parent->convertToNodeSpace(Vec2(100, 190)), Vec2(10, 0), "parent space");
}

TEST_F(NodeTest, BoundingBoxIsTheTransformedContentInTheParent) {
    struct Case {
        const char* what;
        float rotation, scaleX, scaleY;
        Rect expected;
    };
    // The anchor is the centre, so each box is centred on (200, 200). Scaled, the size is 200 x 25
    // and the origin (200 - 100, 200 - 12.5); turned, width and height swap. Mirroring must still
    // give a positive width, not -100.
    const Case cases[] = {
        {"plain", 0, 1, 1, Rect(150, 175, 100, 50)},
        {"scaled per axis", 0, 2, 0.5f, Rect(100, 187.5f, 200, 25)},
        {"turned a quarter", 90, 1, 1, Rect(175, 150, 50, 100)},
        {"mirrored", 0, -1, 1, Rect(150, 175, 100, 50)},
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        node->setContentSize(Size(100, 50));
        node->setAnchorPoint(Vec2(0.5f, 0.5f));
        node->setPosition(200, 200);
        node->setRotation(c.rotation);
        node->setScale(c.scaleX, c.scaleY);
        const Rect box = node->getBoundingBox();
        EXPECT_NEAR(box.origin.x, c.expected.origin.x, 1e-3) << c.what;
        EXPECT_NEAR(box.origin.y, c.expected.origin.y, 1e-3) << c.what;
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3) << c.what;
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3) << c.what;
    }
}

// Children below zero come before the node itself, and those at zero or above after it. Equal
// values keep the order of adding, which is why b precedes e and a precedes d.
TEST_F(NodeTest, ChildrenAreOrderedByZThenArrivalAndNegativeZIsDrawnFirst) {
    Node* root = Node::create();
    root->setName("root");
    const std::vector<std::pair<std::string, int>> children = {
        {"a", 1}, {"b", -1}, {"c", 0}, {"d", 1}, {"e", -1}};
    for (const auto& [name, z] : children) {
        Node* child = Node::create();
        child->setName(name);
        root->addChild(child, z);
    }
    std::vector<std::string> drawn;
    root->forEachInDrawOrder([&](Node* n) { drawn.push_back(n->getName()); });
    EXPECT_EQ(drawn, (std::vector<std::string>{"b", "e", "root", "c", "a", "d"}));

    // Changing z on a child already in the tree must move it, both in the drawing order and in the
    // list getChildren returns.
    root->getChildByName("b")->setLocalZOrder(5);
    drawn.clear();
    root->forEachInDrawOrder([&](Node* n) { drawn.push_back(n->getName()); });
    EXPECT_EQ(drawn, (std::vector<std::string>{"e", "root", "c", "a", "d", "b"}));
    EXPECT_EQ(root->getChildren().back()->getName(), "b");
}

TEST_F(NodeTest, InvisibleSubtreeIsSkippedInDrawOrder) {
    Node* root = Node::create();
    Node* hidden = Node::create();
    Node* inside = Node::create();
    hidden->addChild(inside);
    root->addChild(hidden);
    hidden->setVisible(false);
    int visited = 0;
    root->forEachInDrawOrder([&](Node*) { ++visited; });
    // Just the root is counted. The inner node is itself visible, but is never reached because its
    // parent is hidden.
    EXPECT_EQ(visited, 1);
}

// The front node is added first but has the higher z, so a search by order of arrival would return
// the wrong one.
TEST_F(NodeTest, ChildByTagIsTheFirstInZOrder) {
    Node* root = Node::create();
    Node* back = Node::create();
    Node* front = Node::create();
    root->addChild(front, 2, 7);
    root->addChild(back, 1, 7);
    EXPECT_EQ(root->getChildByTag(7), back);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    // Takes away just the one match that a lookup would find, so the other node with tag 7
    // remains.
    root->removeChildByTag(7);
    EXPECT_EQ(root->getChildByTag(7), front);
}

// Bad additions are dropped without changing either tree. The counts and the parent are checked
// together, since a half-done move could leave a child listed under two parents.
TEST_F(NodeTest, AddingIgnoresNullSelfParentedAndAncestors) {
    Node* root = Node::create();
    Node* child = Node::create();
    Node* other = Node::create();
    root->addChild(child);
    root->addChild(nullptr);
    root->addChild(root);
    other->addChild(child); // already has a parent
    child->addChild(root);  // would be a cycle
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), root);
    EXPECT_EQ(child->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ParentRetainsItsChildrenUntilRemoved) {
    Node* root = Node::create();
    Node* child = Node::create();
    // Measured and not assumed, because a node fresh from create already has a count of its own.
    // That earlier hold is also what keeps the child usable after removal below.
    const unsigned before = child->getReferenceCount();
    root->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), before + 1);
    child->removeFromParent();
    EXPECT_EQ(child->getReferenceCount(), before);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTest, OpacityCascadesMultiplicatively) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setOpacity(128);
    mid->setOpacity(255);
    leaf->setOpacity(128);
    EXPECT_EQ(leaf->getOpacity(), 128);
    // 128 * 128 / 255 is 64 in whole numbers; the middle node's 255 changes nothing. The leaf's
    // own opacity stays at 128, as the cascade affects the displayed value alone.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    // Set after the tree is built, so the new value must reach a grandchild that already has a
    // displayed opacity.
    root->setOpacity(0);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 0);
}

// Logs after the base class on entering and before it on leaving. The base call is what passes the
// event to the children, so the log reads child first on the way in and parent first on the way
// out. Overrides must keep calling the base, or the subtree below would not hear of the change.
class LifecycleNode : public Node {
public:
    static LifecycleNode* create(std::vector<std::string>* log, const std::string& name) {
        auto* node = createAutoreleased<LifecycleNode>();
        node->_log = log;
        node->setName(name);
        return node;
    }
    void onEnter() override {
        Node::onEnter();
        _log->push_back("enter " + getName());
    }
    void onExit() override {
        _log->push_back("exit " + getName());
        Node::onExit();
    }

private:
    // Not owned: the list must outlive the node's last enter or exit.
    std::vector<std::string>* _log = nullptr;
};

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    LifecycleNode* parent = LifecycleNode::create(&log, "parent");
    LifecycleNode* child = LifecycleNode::create(&log, "child");
    parent->addChild(child);
    scene->addChild(parent);
    EXPECT_FALSE(child->isRunning());
    Director::getInstance()->runWithScene(scene);
    // One frame is run so that the scene is running before the tree is checked; it also drains the
    // pool that held the new nodes.
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(child->getScene(), scene);

    LifecycleNode* late = LifecycleNode::create(&log, "late");
    child->addChild(late); // joins a running tree: enters at once
    EXPECT_TRUE(late->isRunning());
    parent->retain(); // the frame's drain left the scene as its only owner
    // Leaving the scene must reach all three levels, including the node that joined late.
    parent->removeFromParent();
    EXPECT_FALSE(late->isRunning());
    EXPECT_EQ(child->getScene(), nullptr);
    // Balances the retain above. The exits were logged at removal, so nothing further is added to
    // the list here.
    parent->release();
    EXPECT_EQ(log, (std::vector<std::string>{"enter child", "enter parent", "enter late", "exit parent",
                                             "exit child", "exit late"}));
}

} // namespace
} // namespace engine
