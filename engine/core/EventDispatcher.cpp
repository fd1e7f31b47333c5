/*
 * Queues touches and key releases as they come in and plays them to listeners once a frame, when
 * the director calls processQueuedInput. A new touch is offered from the front-most node
 * backwards; the listeners that claim it are kept under its id and get its later phases. A key
 * goes to the active keyboard listeners in turn until one stops it. Handlers may add or remove
 * listeners, or turn input off, at any point: walks run over retained copies, removal during a
 * walk only marks the entry, and the outermost endDispatch sweeps the marked ones.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"

namespace engine {

namespace {

// Takes one reference per entry for the length of a walk; releaseAll must get the same unchanged
// vector.
void retainAll(const std::vector<EventListener*>& listeners) {
    for (EventListener* listener : listeners) {
        listener->retain();
    }
}

void releaseAll(const std::vector<EventListener*>& listeners) {
    for (EventListener* listener : listeners) {
        listener->release();
    }
}

// Expects a listener that has just passed isActive, so its node is not null. The node is read once
// up front because the handler may remove the listener, which clears its node pointer before the
// release.
template <class Call> void callWithNodeHeld(EventListener* listener, Call&& call) {
    // The node stays alive through its own handler even if the handler removes it.
    Node* node = listener->getNode();
    node->retain();
    call();
    node->release();
}

} // namespace

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

// Registers a listener for a node and holds a reference until it is removed. A listener that is
// already live here is left as it is, even when a different node is given.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        return;
    }
    if (std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end()) {
        if (listener->_removed) {
            // Removed and re-added within one dispatch: it is still in the list, so just revive it.
            listener->_removed = false;
            // No retain here: the reference from the first registration was never given up. The
            // listener also keeps its old place in the list.
            listener->_node = node;
        }
        return;
    }
    if (listener->_node) {
        return; // registered with another dispatcher
    }
    listener->retain();
    listener->_node = node;
    // A listener removed earlier still carries the mark, and with it isActive would refuse it.
    listener->_removed = false;
    _listeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || listener->_removed) {
        return;
    }
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it == _listeners.end()) {
        return;
    }
    // The node may be in its destructor: forget it now; the walk in progress skips removed ones.
    listener->_removed = true;
    listener->_node = nullptr;
    // During a walk the entry stays, marked, until endDispatch erases and releases it. A touch the
    // listener has claimed holds a reference of its own until that touch closes.
    if (_dispatching == 0) {
        _listeners.erase(it);
        listener->release();
    }
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
    if (!node) {
        return;
    }
    // Collected first because removeEventListener may erase from _listeners, which would break a
    // loop over it. The node is only compared by address, since it may be half destroyed.
    std::vector<EventListener*> matching;
    for (EventListener* listener : _listeners) {
        if (!listener->_removed && listener->_node == node) {
            matching.push_back(listener);
        }
    }
    for (EventListener* listener : matching) {
        removeEventListener(listener);
    }
}

// Open touches are dropped without a Cancelled call, unlike in cancelOpenTouches; only the
// references of their claimers are given back.
void EventDispatcher::removeAllEventListeners() {
    std::map<int, OpenTouch> touches;
    touches.swap(_openTouches);
    for (auto& entry : touches) {
        for (EventListenerTouchOneByOne* claimer : entry.second.claimers) {
            claimer->release();
        }
    }
    _queue.clear();
    // A copy, because outside a dispatch each removal erases from _listeners.
    std::vector<EventListener*> all = _listeners;
    for (EventListener* listener : all) {
        removeEventListener(listener);
    }
}

std::size_t EventDispatcher::getListenerCount() const {
    // Entries marked during a dispatch still sit in the list but no longer count.
    return static_cast<std::size_t>(std::count_if(_listeners.begin(), _listeners.end(),
                                                  [](const EventListener* l) { return !l->_removed; }));
}

void EventDispatcher::queueTouch(TouchPhase phase, const Vec2& designLocation, int touchId) {
    // The key is only a filler: processQueuedInput reads it just for entries whose first field is
    // true.
    _queue.push_back(QueuedInput{false, phase, designLocation, touchId, KeyCode::Other});
}

void EventDispatcher::queueKeyReleased(KeyCode key) {
    _queue.push_back(QueuedInput{true, TouchPhase::Began, Vec2(), 0, key});
}

void EventDispatcher::processQueuedInput() {
    // Input queued by a handler waits for the next frame.
    std::size_t count = _queue.size();
    // With three inputs queued and a handler adding a fourth, three are played and one stays. The
    // empty check is needed too, as a handler may call removeAllEventListeners and clear the
    // queue.
    while (count-- > 0 && !_queue.empty()) {
        const QueuedInput input = _queue.front();
        _queue.pop_front();
        // Input met while disabled is discarded, not saved for later. The flag is read for each
        // entry because a handler may switch it midway.
        if (!_enabled) {
            continue;
        }
        if (input.isKey) {
            dispatchKeyReleased(input.key);
        } else {
            dispatchTouch(input.phase, input.location, input.touchId);
        }
    }
}

std::vector<EventListener*> EventDispatcher::keyboardListenersInOrder() const {
    std::vector<EventListener*> active;
    for (EventListener* listener : _listeners) {
        if (listener->_kind == EventListener::Kind::Keyboard && isActive(listener)) {
            active.push_back(listener);
        }
    }
    Scene* scene = Director::getInstance()->getRunningScene();
    if (active.empty() || !scene) {
        return active;
    }
    // Where each node stands in the running scene's drawing order, hidden nodes included (a key
    // needs no visible node): the front-most node hears first, as with touches, so that a dialog
    // takes the keys before the screen beneath it.
    std::unordered_map<const Node*, int> rank;
    int next = 0;
    const std::function<void(Node*)> walk = [&](Node* node) {
        // Sorting a copy leaves the node's own child list untouched; the stable sort keeps
        // siblings of equal z in their order.
        std::vector<Node*> children(node->getChildren().begin(), node->getChildren().end());
        std::stable_sort(children.begin(), children.end(),
                         [](Node* a, Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
        std::size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
            walk(children[i]);
        }
        // Children with negative z are ranked before their parent, the others after it. For P with
        // children A (-1), B (0) and C (2), the ranks are A 0, P 1, B 2, C 3, so keys are heard in
        // the order C, B, P, A.
        rank[node] = next++;
        for (; i < children.size(); ++i) {
            walk(children[i]);
        }
    };
    walk(scene);
    // Listeners of one node keep the order they were added in; those outside the running scene
    // come last.
    std::stable_sort(active.begin(), active.end(), [&rank](EventListener* a, EventListener* b) {
        const auto ra = rank.find(a->_node);
        const auto rb = rank.find(b->_node);
        // Ranks start at 0, so -1 puts nodes outside the scene behind every ranked one.
        const int va = ra == rank.end() ? -1 : ra->second;
        const int vb = rb == rank.end() ? -1 : rb->second;
        return va > vb;
    });
    return active;
}

// Asked when a list is built and again right before each handler, since an earlier handler may
// have changed the answer. The null test on the node must come before the calls that use it.
bool EventDispatcher::isActive(const EventListener* listener) {
    if (listener->_removed || !listener->_enabled || !listener->_node || !listener->_node->isRunning()) {
        return false;
    }
    return !Director::getInstance()->getScheduler()->isTargetPaused(listener->_node);
}

// Touches need a running scene and reach only nodes that forEachInDrawOrder visits; keys take
// their own path, which also serves nodes outside that scene.
std::vector<EventListener*> EventDispatcher::listenersInPriorityOrder(bool touch) const {
    const EventListener::Kind kind = touch ? EventListener::Kind::Touch : EventListener::Kind::Keyboard;
    std::vector<EventListener*> result;
    if (!touch) {
        return keyboardListenersInOrder();
    }
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        return result;
    }
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
    for (EventListener* listener : _listeners) {
        if (listener->_kind == kind && isActive(listener)) {
            byNode[listener->_node].push_back(listener);
        }
    }
    if (byNode.empty()) {
        return result;
    }
    std::vector<const Node*> drawOrder;
    scene->forEachInDrawOrder([&](Node* node) {
        if (byNode.count(node)) {
            drawOrder.push_back(node);
        }
    });
    // Front-most (drawn last) first; the listeners of one node in the order they were added.
    for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
        const auto& listeners = byNode[*it];
        // If A is drawn before B, with a1 and a2 on A and b1 on B, the result is b1, a1, a2.
        result.insert(result.end(), listeners.begin(), listeners.end());
    }
    return result;
}

// Began looks for claimers and opens the touch; the other phases go only to those claimers, and an
// id with no open touch is ignored.
void EventDispatcher::dispatchTouch(TouchPhase phase, const Vec2& designLocation, int touchId) {
    if (!_enabled) {
        return;
    }
    ++_dispatching;
    if (phase == TouchPhase::Began) {
        auto previous = _openTouches.find(touchId);
        if (previous != _openTouches.end()) {
            // A second "down" for a finger that never went up: close the first touch.
            OpenTouch stale = std::move(previous->second);
            // Taken out of the map before delivery, so a handler that turns input off cannot
            // cancel the same touch twice.
            _openTouches.erase(previous);
            deliver(stale, TouchPhase::Cancelled);
            for (EventListenerTouchOneByOne* claimer : stale.claimers) {
                claimer->release();
            }
        }
        OpenTouch open{std::make_shared<Touch>(touchId, designLocation), {}};
        std::vector<EventListener*> listeners = listenersInPriorityOrder(true);
        retainAll(listeners);
        Event event;
        for (EventListener* listener : listeners) {
            if (!isActive(listener)) {
                continue; // an earlier handler removed, disabled or paused it
            }
            // The cast relies on listenersInPriorityOrder(true) returning only listeners of the
            // touch kind.
            auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener);
            if (!touchListener->onTouchBegan) {
                continue;
            }
            bool claimed = false;
            callWithNodeHeld(listener,
                             [&] { claimed = touchListener->onTouchBegan(open.touch.get(), &event); });
            if (claimed) {
                // A listener that removed itself in its own handler gets no later phases, but its
                // claim can still swallow the touch below.
                if (!touchListener->_removed) {
                    touchListener->retain();
                    open.claimers.push_back(touchListener);
                }
                // A claim without swallowing lets the listeners behind claim the same touch as
                // well. Stopping the event ends the search whether or not anyone claimed.
                if (touchListener->isSwallowTouches()) {
                    break;
                }
            }
            if (event.isStopped()) {
                break;
            }
        }
        releaseAll(listeners);
        if (!open.claimers.empty()) {
            // The touch is not in _openTouches while its handlers run, so setEnabled(false) called
            // from one of them cannot cancel it; that is done here instead.
            if (_enabled) {
                _openTouches[touchId] = std::move(open);
            } else {
                deliver(open, TouchPhase::Cancelled); // a handler turned input off meanwhile
                for (EventListenerTouchOneByOne* claimer : open.claimers) {
                    claimer->release();
                }
            }
        }
    } else {
        auto it = _openTouches.find(touchId);
        if (it != _openTouches.end()) {
            // Moved before delivery for Ended and Cancelled too, so handlers read the final
            // position. Copies of an open touch share this one Touch object.
            it->second.touch->moveTo(designLocation);
            if (phase == TouchPhase::Moved) {
                const OpenTouch copy = it->second; // a handler may end the touch meanwhile
                deliver(copy, phase);
            } else {
                OpenTouch closed = std::move(it->second);
                // Erased first: a handler that disables input while the touch ends does not also
                // get a Cancelled for it.
                _openTouches.erase(it);
                deliver(closed, phase);
                for (EventListenerTouchOneByOne* claimer : closed.claimers) {
                    claimer->release();
                }
            }
        }
    }
    endDispatch();
}

// Plays one later phase to the claimers of a touch. It does not look at _enabled, because
// setEnabled(false) clears that flag before its Cancelled calls come through here. The claimers'
// long-term references stay with the caller to release.
void EventDispatcher::deliver(const OpenTouch& open, TouchPhase phase) {
    ++_dispatching;
    const std::vector<EventListener*> claimers(open.claimers.begin(), open.claimers.end());
    retainAll(claimers);
    Event event;
    for (EventListener* listener : claimers) {
        if (!isActive(listener)) {
            continue; // removed, or its node has left the running scene or is paused
        }
        auto* claimer = static_cast<EventListenerTouchOneByOne*>(listener);
        const std::function<void(Touch*, Event*)>* handler = nullptr;
        switch (phase) {
        case TouchPhase::Moved:
            handler = &claimer->onTouchMoved;
            break;
        case TouchPhase::Ended:
            handler = &claimer->onTouchEnded;
            break;
        case TouchPhase::Cancelled:
            handler = &claimer->onTouchCancelled;
            break;
        // Leaves the handler null, so nothing is called: dispatchTouch offers Began itself.
        case TouchPhase::Began:
            break;
        }
        if (handler && *handler) {
            callWithNodeHeld(listener, [&] { (*handler)(open.touch.get(), &event); });
        }
        // The event is new for each delivery, so stopping one move keeps it from the claimers
        // after this one but leaves them in line for the next.
        if (event.isStopped()) {
            break;
        }
    }
    releaseAll(claimers);
    endDispatch();
}

// Nothing is claimed or remembered for a key: each release is walked afresh, front-most node
// first.
void EventDispatcher::dispatchKeyReleased(KeyCode key) {
    if (!_enabled) {
        return;
    }
    ++_dispatching;
    std::vector<EventListener*> listeners = listenersInPriorityOrder(false);
    retainAll(listeners);
    Event event;
    for (EventListener* listener : listeners) {
        if (!isActive(listener)) {
            continue;
        }
        auto* keyboard = static_cast<EventListenerKeyboard*>(listener);
        if (keyboard->onKeyReleased) {
            callWithNodeHeld(listener, [&] { keyboard->onKeyReleased(key, &event); });
        }
        if (event.isStopped()) {
            break;
        }
    }
    releaseAll(listeners);
    endDispatch();
}

void EventDispatcher::setEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // Set before the cancelling, so handlers called from it already find input off. Turning input
    // on again revives no touch: a finger still down is ignored until its next Began.
    _enabled = enabled;
    if (!enabled) {
        cancelOpenTouches();
    }
}

void EventDispatcher::cancelOpenTouches() {
    std::map<int, OpenTouch> touches;
    // Handlers see an empty map, so a nested switch of the flag finds nothing left to cancel.
    touches.swap(_openTouches);
    for (auto& entry : touches) {
        deliver(entry.second, TouchPhase::Cancelled);
        for (EventListenerTouchOneByOne* claimer : entry.second.claimers) {
            claimer->release();
        }
    }
}

void EventDispatcher::endDispatch() {
    // Walks nest, for example dispatchTouch calling deliver takes the count 1, 2, 1, 0; only the
    // return to 0 may sweep.
    if (--_dispatching > 0) {
        return;
    }
    std::vector<EventListener*> removed;
    // Stable, because listeners of one node are called in the order they were added.
    auto keep = std::stable_partition(_listeners.begin(), _listeners.end(),
                                      [](const EventListener* l) { return !l->_removed; });
    removed.assign(keep, _listeners.end());
    _listeners.erase(keep, _listeners.end());
    // Released last, once the list no longer holds them, as a release may destroy the listener.
    releaseAll(removed);
}

} // namespace engine
