/*
 * Connects a scene node to the touch dispatcher and turns raw touches into phases for its
 * callbacks. A listener is registered when the widget is both running and touch-enabled, whichever
 * happens last, and dropped when either ends. onTouchBegan decides whether to claim a touch; the
 * later handlers track whether it is still over the widget, update the highlight and then call the
 * callbacks through fireTouchEvent.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"

namespace engine {

Widget* Widget::create() {
    return createAutoreleased<Widget>();
}

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Widget::~Widget() {
    unregisterListener();
}

void Widget::addTouchEventListener(TouchCallback callback) {
    // An empty std::function is dropped here because calling it in fireTouchEvent would throw.
    if (callback) {
        _touchCallbacks.push_back(std::move(callback));
    }
}

void Widget::setTouchEnabled(bool enabled) {
    if (_touchEnabled == enabled) {
        return;
    }
    _touchEnabled = enabled;
    if (!enabled) {
        setHighlighted(false);
        unregisterListener();
    } else if (isRunning()) {
        registerListener();
    }
}

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) {
        setHighlighted(false);
    }
}

void Widget::setBright(bool bright) {
    _bright = bright;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Testing in the node's own space makes the widget's position, scale and rotation count, while
    // the rectangle stays at 0, 0.
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(local);
}

bool Widget::canTakeTouch() const {
    if (!_touchEnabled || !_enabled || !isRunning()) {
        return false;
    }
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    // A scene under a pushed overlay stays in the graph but must not react.
    Scene* scene = getScene();
    return scene && scene == Director::getInstance()->getRunningScene();
}

Widget* Widget::seekWidgetByTag(Node* root, int tag) {
    if (!root) {
        return nullptr;
    }
    // A matching tag on a node that is not a widget does not end the search; its children are
    // still looked through.
    if (root->getTag() == tag) {
        if (auto* widget = dynamic_cast<Widget*>(root)) {
            return widget;
        }
    }
    for (Node* child : root->getChildren()) {
        if (Widget* found = seekWidgetByTag(child, tag)) {
            return found;
        }
    }
    return nullptr;
}

void Widget::onEnter() {
    Node::onEnter();
    if (_touchEnabled) {
        registerListener();
    }
}

void Widget::onExit() {
    setHighlighted(false);
    unregisterListener();
    Node::onExit();
}

void Widget::fireTouchEvent(TouchEventType type) {
    // A listener may remove this widget or add listeners; keep both alive and stable.
    retain();
    const std::vector<TouchCallback> callbacks = _touchCallbacks;
    for (const TouchCallback& callback : callbacks) {
        callback(this, type);
    }
    release();
}

void Widget::fitSprite(Sprite* sprite, const Size& box) {
    if (!sprite) {
        return;
    }
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setPosition(box.width / 2, box.height / 2);
    const Size& own = sprite->getContentSize();
    // An image of 100 by 50 in a box of 200 by 50 gets scales 2 and 1, so its proportions may
    // change. The checks on its own size prevent a division by zero.
    if (own.width > 0 && own.height > 0 && box.width > 0 && box.height > 0) {
        sprite->setScale(box.width / own.width, box.height / own.height);
    } else {
        sprite->setScale(1.0f);
    }
}

// Returning true claims the touch, and false leaves it to others. The highlight is set before the
// callbacks run, so they already see the pressed state.
bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!canTakeTouch() || !hitTest(touch->getLocation())) {
        return false;
    }
    setHighlighted(true);
    fireTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    setHighlighted(hitTest(touch->getLocation()));
    fireTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    // Tested before any callback runs, because a callback may move or resize the widget and so
    // change the answer.
    const bool inside = hitTest(touch->getLocation());
    setHighlighted(false);
    fireTouchEvent(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Widget::onTouchCancelled(Touch*, Event*) {
    setHighlighted(false);
    fireTouchEvent(TouchEventType::Cancelled);
}

void Widget::setHighlighted(bool highlighted) {
    // onTouchMoved calls this for every movement, so onHighlightChanged runs only when the touch
    // crosses the widget's edge.
    if (_highlighted != highlighted) {
        _highlighted = highlighted;
        onHighlightChanged();
    }
}

void Widget::registerListener() {
    // Makes a repeated call harmless, so a widget never has two listeners and hears a touch twice.
    if (_listener) {
        return;
    }
    _listener = EventListenerTouchOneByOne::create();
    // This reference belongs to the widget and keeps _listener valid until unregisterListener
    // releases it.
    _listener->retain();
    _listener->setSwallowTouches(true);
    _listenerOwner = std::make_shared<Widget*>(this);
    // The callbacks capture a copy of this shared pointer instead of the widget itself, so the
    // cell they check stays valid even after the widget is gone.
    std::shared_ptr<Widget*> owner = _listenerOwner;
    _listener->onTouchBegan = [owner](Touch* touch, Event* event) {
        return *owner && (*owner)->onTouchBegan(touch, event);
    };
    _listener->onTouchMoved = [owner](Touch* touch, Event* event) {
        if (*owner) {
            (*owner)->onTouchMoved(touch, event);
        }
    };
    _listener->onTouchEnded = [owner](Touch* touch, Event* event) {
        if (*owner) {
            (*owner)->onTouchEnded(touch, event);
        }
    };
    _listener->onTouchCancelled = [owner](Touch* touch, Event* event) {
        if (*owner) {
            (*owner)->onTouchCancelled(touch, event);
        }
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

void Widget::unregisterListener() {
    if (!_listener) {
        return;
    }
    // The members are cleared before the dispatcher is called, so a nested call returns at once.
    // The release comes last because removeEventListener still needs the object.
    EventListenerTouchOneByOne* listener = _listener;
    _listener = nullptr;
    *_listenerOwner = nullptr;
    _listenerOwner.reset();
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    listener->release();
}

} // namespace engine
