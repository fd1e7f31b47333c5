#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Event.h"

namespace engine {

class EventListener;
class EventListenerTouchOneByOne;
class Node;
class Touch;

// Delivers touches and key releases. Listeners are tried front to back: the node drawn last
// (front-most) in the running scene is asked first (for keys, hidden nodes count where they stand). Listeners
// whose node is not in the running scene (a scene under an overlay, a node not yet added) or is paused hear
// nothing; a touch listener also needs its node and the node's ancestors visible (what cannot be seen cannot
// be touched). Input from the platform is queued and delivered in the frame's input phase; tests may queue
// too.
class EventDispatcher {
public:
    ~EventDispatcher();
    // Retains the listener; it is released when removed or when its node is destroyed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node);
    // Also forgets open touches (without telling anyone) and queued input.
    void removeAllEventListeners();
    std::size_t getListenerCount() const;

    void queueTouch(TouchPhase phase, const Vec2& designLocation, int touchId = 0);
    void queueKeyReleased(KeyCode key);
    // Delivers everything queued so far (the director calls it once per frame).
    void processQueuedInput();
    bool hasQueuedInput() const { return !_queue.empty(); }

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
    // Active listeners of one kind, front-most first.
    std::vector<EventListener*> listenersInPriorityOrder(bool touch) const;
    // Active keyboard listeners: those in the running scene front-most first, then the rest.
    std::vector<EventListener*> keyboardListenersInOrder() const;
    // Registered, enabled, and its node is in the running scene and not paused.
    static bool isActive(const EventListener* listener);
    void cancelOpenTouches();
    void endDispatch();

    std::vector<EventListener*> _listeners; // retained; removed ones are erased once no dispatch runs
    std::deque<QueuedInput> _queue;
    struct OpenTouch {
        std::shared_ptr<Touch> touch; // shared so a handler that cancels it mid-delivery frees nothing in use
        std::vector<EventListenerTouchOneByOne*> claimers; // retained
    };
    void deliver(const OpenTouch& open, TouchPhase phase);
    std::map<int, OpenTouch> _openTouches;
    bool _enabled = true;
    int _dispatching = 0;
};

} // namespace engine
