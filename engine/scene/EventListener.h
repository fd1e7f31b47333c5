#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Event.h"

namespace engine {

class Node;
class Touch;

// A listener belongs to a node: it hears events only while its node is in the running scene and
// not paused, and it goes away with the node.
class EventListener : public Ref {
public:
    enum class Kind { Touch, Keyboard };
    Kind getKind() const { return _kind; }
    Node* getNode() const { return _node; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

protected:
    explicit EventListener(Kind kind) : _kind(kind) {}

private:
    friend class EventDispatcher;
    Kind _kind;
    Node* _node = nullptr;
    bool _enabled = true;
    bool _removed = false;
};

// Single-touch listener. began returns whether the listener claims the touch; the claimer alone
// then hears moved, ended and cancelled. A swallowing claimer keeps the touch from listeners behind.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    EventListenerTouchOneByOne() : EventListener(Kind::Touch) {}
    bool _swallow = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
};

} // namespace engine
