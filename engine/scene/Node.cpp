/*
 * The scene tree: each node owns its children through one reference apiece and points back at its
 * parent without owning it. Adding a child to a running node, or entering the scene, runs onEnter
 * down the subtree; leaving runs onExit. Children are sorted lazily, by z-order and then arrival,
 * when a lookup or traversal needs them. visit() carries transform and opacity from the root down,
 * while the conversion methods rebuild the transform by walking up. Actions, timers and listeners
 * live in NodeServices, keyed by the node's address, so the destructor must clear them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/NodeServices.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// One counter for the whole process: equal z-orders keep the order in which nodes were added, also
// across parents, which the event dispatcher relies on.
std::uint64_t g_nextOrderOfArrival = 1;

NodeServices& services() {
    return NodeServices::get();
}

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

} // namespace

Node::Node() = default;

Node* Node::create() {
    Node* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool Node::init() {
    return true;
}

Node::~Node() {
    // A child that someone else retains outlives this node, so its parent pointer is cleared
    // before the release. No onExit or cleanup is run on the children here.
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    // Whatever still refers to this node by address goes now, so nothing calls back into freed memory
    // and a new node at the same address starts clean.
    NodeServices& s = services();
    s.removeAllActionsFromTarget(this);
    s.unscheduleAllForTarget(this);
    s.resumeTimers(this);
    s.removeEventListenersForTarget(this);
}

void Node::setPosition(const Vec2& position) {
    _position = position;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
}

void Node::setVisible(bool visible) {
    _visible = visible;
}

void Node::setOpacity(std::uint8_t opacity) {
    _opacity = opacity;
}

std::uint8_t Node::getDisplayedOpacity() const {
    // Same rounding as visit(), which multiplies from the root down.
    if (!_parent) {
        return _opacity;
    }
    // Integer division rounds down at each level: opacity 200 under a parent displayed at 128
    // gives 25600 / 255, which is 100.
    return static_cast<std::uint8_t>(_opacity * _parent->getDisplayedOpacity() / 255);
}

void Node::setColor(const Color3B& color) {
    _color = color;
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
}

void Node::setLocalZOrder(int z) {
    if (_localZOrder == z) {
        return;
    }
    // The arrival number is kept, so among siblings of the new z-order the node is placed by when
    // it was added, not by when its z-order changed.
    _localZOrder = z;
    if (_parent) {
        _parent->_childrenDirty = true;
    }
}

void Node::addChild(Node* child) {
    if (child) {
        addChild(child, child->_localZOrder, child->_tag);
    }
}

void Node::addChild(Node* child, int localZOrder) {
    if (child) {
        addChild(child, localZOrder, child->_tag);
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // A child that already has a parent is refused without a message; it must be removed there
    // first.
    if (!child || child == this || child->_parent) {
        return;
    }
    // The child has no parent at this point, so it can be an ancestor only as the root of this
    // tree.
    for (const Node* ancestor = _parent; ancestor; ancestor = ancestor->_parent) {
        if (ancestor == child) {
            return; // would make a cycle
        }
    }
    // The parent's reference, given back on removal or in the parent's destructor.
    child->retain();
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_tag = tag;
    child->_orderOfArrival = g_nextOrderOfArrival++;
    _children.push_back(child);
    _childrenDirty = true;
    // Entering comes last, so an onEnter override finds the parent, z-order and tag already in
    // place.
    if (_running) {
        child->onEnter();
    }
}

void Node::sortChildrenIfNeeded() const {
    if (!_childrenDirty) {
        return;
    }
    // std::sort may reorder equal elements, so arrival numbers break ties. Children with (z,
    // arrival) of (0, 5), (0, 7) and (-1, 9) end up as 9, 5, 7.
    std::sort(_children.begin(), _children.end(), [](const Node* l, const Node* r) {
        if (l->_localZOrder != r->_localZOrder) {
            return l->_localZOrder < r->_localZOrder;
        }
        return l->_orderOfArrival < r->_orderOfArrival;
    });
    _childrenDirty = false;
}

// This is the live list, not a copy: adding or removing a child while iterating over it
// invalidates the iterators.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return _children;
}

// With duplicate tags, the first child in sorted order wins.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren()) {
        if (child->_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->_name == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanupToo) {
    if (_parent) {
        _parent->removeChild(this, cleanupToo);
    }
}

void Node::removeChild(Node* child, bool cleanupToo) {
    if (!child || child->_parent != this) {
        return;
    }
    // The child leaves while still attached, so an onExit override sees where it was; it is held
    // across the calls because they may remove it (or its siblings) themselves.
    child->retain();
    if (child->_running) {
        child->onExit();
    }
    if (cleanupToo) {
        child->cleanup();
    }
    // Searched for only now, because onExit or cleanup may have moved the list or already detached
    // the child. In that case the parent's reference is gone too, and only the temporary one is
    // released below. Erasing keeps the rest in order, so no new sort is needed.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end() && child->_parent == this) {
        _children.erase(it);
        child->_parent = nullptr;
        child->release();
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanupToo) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanupToo);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanupToo) {
    std::vector<Node*> children;
    // The callbacks below see an empty child list, and a child they add goes into the new list and
    // stays. Unlike in removeChild, each child is detached before its onExit runs.
    children.swap(_children);
    for (Node* child : children) {
        child->_parent = nullptr;
        if (child->_running) {
            child->onExit();
        }
        if (cleanupToo) {
            child->cleanup();
        }
        child->release();
    }
}

// Stops the work of the whole subtree but leaves the tree and the running state as they are.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    services().removeEventListenersForTarget(this);
    // A copy: releasing the actions may run destructors that change the tree.
    const std::vector<Node*> children = _children;
    for (Node* child : children) {
        child->cleanup();
    }
}

// The box is in the parent's coordinates, not in world ones.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchorInPoints(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
    // The pivot is where the anchor point lands in the parent. Ignoring the anchor for position puts
    // the bottom-left corner at the position instead, but scaling and rotation still turn about the
    // anchor.
    const Vec2 pivot = _ignoreAnchorPointForPosition ? _position + anchorInPoints : _position;
    float cosR = 1.0f;
    float sinR = 0.0f;
    if (_rotation != 0.0f) {
        const float radians = _rotation * kDegreesToRadians;
        cosR = std::cos(radians);
        sinR = std::sin(radians);
    }
    // Clockwise with y up: the x axis turns towards -y.
    AffineTransform t;
    t.a = cosR * _scaleX;
    t.b = -sinR * _scaleX;
    t.c = sinR * _scaleY;
    t.d = cosR * _scaleY;
    // The translation puts the scaled and rotated anchor on the pivot. A 100 x 50 node at (200,
    // 100), anchored at its middle and scaled by 2, gets (200 - 100, 100 - 50) = (100, 50). When
    // the anchor is ignored for position, the pivot is (250, 125) and the result (150, 75).
    t.tx = pivot.x - (t.a * anchorInPoints.x + t.c * anchorInPoints.y);
    t.ty = pivot.y - (t.b * anchorInPoints.x + t.d * anchorInPoints.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) {
        // The parent goes on the left, as in visit(), so the node's own transform applies first
        // and the root's last.
        t = p->getNodeToParentTransform().concat(t);
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Action* Node::runAction(Action* action) {
    if (!action) {
        return nullptr;
    }
    // An action given to a node outside the running scene, or to a paused one, is added paused;
    // resume(), which onEnter calls, sets it going.
    services().addAction(action, this, !_running || services().areTimersPaused(this));
    return action;
}

void Node::stopAllActions() {
    services().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    services().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    services().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return services().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return services().getNumberOfRunningActionsInTarget(this);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    services().scheduleOnce(std::move(callback), this, delay, key);
    if (!_running) {
        // The pause covers the node's timers as a whole, not just this one; onEnter lifts it
        // through resume().
        services().pauseTimers(this); // waits until the node enters the running scene
    }
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    services().schedule(std::move(callback), this, interval, key);
    if (!_running) {
        services().pauseTimers(this);
    }
}

void Node::unschedule(const std::string& key) {
    services().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return services().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    services().unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    services().scheduleUpdate(this);
    if (!_running) {
        services().pauseTimers(this);
    }
}

void Node::unscheduleUpdate() {
    services().unscheduleUpdate(this);
}

void Node::update(float) {}

// Affects this node alone: children keep running, and _running is unchanged.
void Node::pause() {
    services().pauseTimers(this);
    services().pauseActions(this);
}

void Node::resume() {
    services().resumeTimers(this);
    services().resumeActions(this);
}

void Node::onEnter() {
    // Set before the children enter, so a child added by an override during the loop enters
    // through addChild at once.
    _running = true;
    resume();
    // A copy, each retained: an onEnter override may add or remove siblings.
    sortChildrenIfNeeded();
    std::vector<Node*> children = _children;
    for (Node* child : children) {
        child->retain();
    }
    for (Node* child : children) {
        // Skips a child that a sibling's override has removed meanwhile, or that has already
        // entered.
        if (child->_parent == this && !child->_running) {
            child->onEnter();
        }
        child->release();
    }
}

void Node::onExit() {
    pause();
    // Cleared before the children leave, so a child added from one of their onExit overrides is
    // not entered.
    _running = false;
    std::vector<Node*> children = _children;
    for (Node* child : children) {
        child->retain();
    }
    for (Node* child : children) {
        if (child->_parent == this && child->_running) {
            child->onExit();
        }
        child->release();
    }
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent) {
        root = root->_parent;
    }
    // Null when the topmost node is not a Scene, as in a subtree that is not attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::drawInPlace(Renderer& renderer) {
    const Node* parent = getParent();
    // Ancestors contribute their transforms but not their opacity or visibility: 255 stands in for
    // the parent's opacity.
    visit(renderer, parent ? parent->getNodeToWorldTransform() : AffineTransform::IDENTITY, 255);
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) {
    // An invisible node hides its whole subtree, whereas one with opacity 0 is still visited and
    // passes 0 down.
    if (!_visible) {
        return;
    }
    const AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    const auto displayed = static_cast<std::uint8_t>(_opacity * parentOpacity / 255);
    sortChildrenIfNeeded();
    std::size_t i = 0;
    // Children with a negative z-order are drawn behind the node itself. The index carries on into
    // the second loop, which draws the rest in front.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) {
        _children[i]->visit(renderer, toWorld, displayed);
    }
    draw(renderer, toWorld, displayed);
    for (; i < _children.size(); ++i) {
        _children[i]->visit(renderer, toWorld, displayed);
    }
}

void Node::draw(Renderer&, const AffineTransform&, std::uint8_t) {}

// Follows the same order as visit(), back to front, so the last node handed to fn is the
// frontmost. Opacity is not considered.
void Node::forEachInDrawOrder(const std::function<void(Node*)>& fn) {
    if (!_visible) {
        return;
    }
    sortChildrenIfNeeded();
    std::size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) {
        _children[i]->forEachInDrawOrder(fn);
    }
    fn(this);
    for (; i < _children.size(); ++i) {
        _children[i]->forEachInDrawOrder(fn);
    }
}

} // namespace engine
