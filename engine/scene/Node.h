#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Drawable.h"

namespace engine {

class Action;
class Renderer;
class Scene;

// A positioned element of the scene graph. y grows upward and (0, 0) is the bottom-left corner of the
// design area. The position is where the anchor point sits in the parent; the anchor point is a
// fraction of the content size. Rotation is in degrees, positive turning clockwise.
// A parent retains its children. Children are drawn and hit-tested in z-order; equal z-orders keep
// their insertion order. Children with a negative z-order are drawn before their parent.
// Timers and actions belong to the node: they run only while the node is in the running scene, and
// are dropped when the node is removed with cleanup or destroyed, so no callback outlives its node.
class Node : public Ref, public Drawable {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    // Layers and scenes place their bottom-left corner at the position but still scale and rotate
    // about their anchor point (their centre), so a dialog layer pops in about the screen centre.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // The x scale; meaningful as "the" scale when both axes agree.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }

    // Own opacity 0..255; what is drawn is multiplied by every ancestor's opacity.
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return _opacity; }
    std::uint8_t getDisplayedOpacity() const;
    // Tint multiplied into the node's own pixels (not its children's).
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _color; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // Adding null, the node itself or a node that already has a parent is ignored.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    // First direct child with this tag, in z-order; null when there is none.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children sorted by z-order, then insertion order.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }

    // cleanup also stops the node's actions and timers and those of its descendants.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Stops every action, timer and update of this node and its descendants.
    virtual void cleanup();

    // The content rectangle in the parent's space (the axis-aligned box of the transformed rect).
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // Starts action on this node and returns it. Null is ignored.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // A one-shot timer: callback(elapsed) once, delay seconds from the next frame on; a delay of 0
    // runs at the start of the next frame, never inside the current call. A key already scheduled
    // on this node is replaced.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    // A repeating timer every interval seconds (0 = every frame) until unscheduled.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) once per frame, after timers and actions.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // Pauses or resumes this node's own timers, actions and listeners (not its children's).
    void pause();
    void resume();

    // The node joins or leaves the running scene; children follow. Overrides call the base.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return _running; }
    Scene* getScene() const;

    // Draws the node and its subtree. Does nothing for an invisible node.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity);
    // Draws this node alone with its world transform and displayed opacity.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity);
    // Draws the subtree with the parent's world transform and full opacity (an off-screen picture,
    // a scene warmed ahead).
    void drawInPlace(Renderer& renderer) override;

    // Calls fn for this node and every visible descendant in drawing order (back to front).
    void forEachInDrawOrder(const std::function<void(Node*)>& fn);
    // Increases with every addChild; orders equal z-orders and listener priorities.
    std::uint64_t getOrderOfArrival() const { return _orderOfArrival; }

protected:
    Node();
    void sortChildrenIfNeeded() const;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    bool _visible = true;
    bool _ignoreAnchorPointForPosition = false;
    std::uint8_t _opacity = 255;
    Color3B _color;
    int _localZOrder = 0;
    int _tag = INVALID_TAG;
    std::string _name;
    Node* _parent = nullptr;
    mutable std::vector<Node*> _children;
    mutable bool _childrenDirty = false;
    bool _running = false;
    std::uint64_t _orderOfArrival = 0;
};

} // namespace engine
