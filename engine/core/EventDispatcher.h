#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Event.h"

namespace engine {

class EventListener;
class EventListenerTouchOneByOne;
class Node;
class Touch;

// Delivers touches and key releases. Touch listeners are tried front to back: the node drawn last
// (front-most) in the running scene is asked first. Listeners whose node is not in the running
// scene (a scene under an overlay, a node not yet added) or is paused hear nothing.
// Input from the platform is queued and delivered in the frame's input phase; tests may queue too.
class EventDispatcher {
public:
    ~EventDispatcher();
    // Retains the listener; it is released when removed or when its node is destroyed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node);
    void removeAllEventListeners();
    std::size_t getListenerCount() const;

    void queueTouch(TouchPhase phase, const Vec2& designLocation, int touchId = 0);
    void queueKeyReleased(KeyCode key);
    // Delivers everything queued so far (the director calls it once per frame).
    void processQueuedInput();

    // Immediate delivery, outside the queue.
    void dispatchTouch(TouchPhase phase, const Vec2& designLocation, int touchId = 0);
    void dispatchKeyReleased(KeyCode key);
    // While disabled (during a scene fade) input is dropped and open touches are cancelled.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

private:
    struct QueuedInput {
        bool isKey;
        TouchPhase phase;
        Vec2 location;
        int touchId;
        KeyCode key;
    };
    std::vector<EventListener*> listenersInPriorityOrder(bool touch) const;
    void cancelOpenTouches();

    std::vector<EventListener*> _listeners;
    std::deque<QueuedInput> _queue;
    struct OpenTouch {
        Touch* touch;
        std::vector<EventListenerTouchOneByOne*> claimers;
    };
    std::map<int, OpenTouch> _openTouches;
    bool _enabled = true;
    int _dispatching = 0;
};

} // namespace engine
