#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;

// A node that can take touches and report their phases to listeners. A widget takes a touch only
// when it is touch-enabled and enabled, it and every ancestor are visible, its scene is the running
// one, and the touch lands on its content rectangle; a claimed touch is swallowed, so widgets and
// layers behind never hear it. Whether it is bright or dim changes only how it looks.
class Widget : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Cancelled };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // Adds a listener; all of them are called, in the order added, for every phase. Ended means
    // released on the widget, Cancelled released elsewhere (or the touch was cancelled).
    void addTouchEventListener(TouchCallback callback);
    void clearTouchEventListeners() { _touchCallbacks.clear(); }

    // Whether the widget looks for touches at all (off for plain images and texts by default).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    // A disabled widget takes no touch; a Button shows its disabled face.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // Bright or dim: only the look changes, a dim widget still takes touches.
    virtual void setBright(bool bright);
    bool isBright() const { return _bright; }
    // True while a claimed touch is held on the widget.
    bool isHighlighted() const { return _highlighted; }

    // Whether a point in world (design) units falls on the content rectangle, edges included.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether a touch starting now would be considered at all (flags, visibility, running scene).
    bool canTakeTouch() const;

    // The first widget with this tag, depth-first from root (root included); null when none.
    static Widget* seekWidgetByTag(Node* root, int tag);

    void onEnter() override;
    void onExit() override;

protected:
    Widget() = default;
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    // The pressed look changes; Button swaps its faces.
    virtual void onHighlightChanged() {}
    void fireTouchEvent(TouchEventType type);
    // Centres sprite in box and stretches it to fill the box (a sprite with no image keeps scale 1).
    static void fitSprite(Sprite* sprite, const Size& box);

private:
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    void setHighlighted(bool highlighted);
    void registerListener();
    void unregisterListener();

    std::vector<TouchCallback> _touchCallbacks;
    // Exists only while the widget is touch-enabled and in the scene graph of a scene that has
    // entered, so the plain images and texts of a layout cost the dispatcher nothing.
    EventListenerTouchOneByOne* _listener = nullptr;
    // What the listener's callbacks reach the widget through; cleared when the listener goes, so
    // a listener the dispatcher still holds mid-dispatch never calls a removed or deleted widget.
    std::shared_ptr<Widget*> _listenerOwner;
    bool _touchEnabled = false;
    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
};

} // namespace engine
