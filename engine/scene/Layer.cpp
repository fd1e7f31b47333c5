#include "engine/scene/Layer.h"

#include "engine/render/ScreenFitting.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/NodeServices.h"

namespace engine {

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(ScreenFitting::get().getWinSize());
    return true;
}

Layer::~Layer() {
    dropTouchListener();
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == isTouchEnabled()) {
        return;
    }
    if (!enabled) {
        dropTouchListener();
        return;
    }
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->retain(); // the layer's own reference, so isTouchEnabled never reads a freed listener
    _touchListener->setSwallowTouches(_swallowsTouches);
    _touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    _touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    _touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    NodeServices::get().addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void Layer::setSwallowsTouches(bool swallows) {
    _swallowsTouches = swallows;
    if (_touchListener) {
        _touchListener->setSwallowTouches(swallows);
    }
}

bool Layer::onTouchBegan(Touch*, Event*) {
    return true;
}

void Layer::onTouchMoved(Touch*, Event*) {}

void Layer::onTouchEnded(Touch*, Event*) {}

void Layer::onTouchCancelled(Touch*, Event*) {}

void Layer::cleanup() {
    // Node::cleanup drops the dispatcher's reference; the layer lets go of its own too, so a layer
    // that is re-added after a cleanup is no longer touch-enabled rather than enabled and deaf.
    Node::cleanup();
    dropTouchListener();
}

void Layer::dropTouchListener() {
    if (!_touchListener) {
        return;
    }
    EventListenerTouchOneByOne* listener = _touchListener;
    _touchListener = nullptr;
    NodeServices::get().removeEventListener(listener);
    listener->release();
}

} // namespace engine
