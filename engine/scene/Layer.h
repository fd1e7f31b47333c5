#pragma once

#include "engine/scene/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;
class Event;

// A full-screen node. Touch-enabled, it takes every touch that reaches it (a swallowing listener at
// its scene-graph priority whose began calls onTouchBegan, which by default claims the touch).
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchListener != nullptr; }
    // Whether a claimed touch is kept from the nodes behind (default true).
    void setSwallowsTouches(bool swallows);

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // Also turns touch off: a cleaned-up layer hears nothing until it is enabled again.
    void cleanup() override;

private:
    void dropTouchListener();
    EventListenerTouchOneByOne* _touchListener = nullptr;
    bool _swallowsTouches = true;
};

} // namespace engine
