#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace engine {

// The actions of one target, in the order they were added. While the manager is stepping, slots are
// only nulled, never erased, so the indices being walked stay valid; update() compacts afterwards.
struct ActionManager::Element {
    Node* target = nullptr;       // not retained between frames; null once the element is dead
    std::vector<Action*> actions; // retained; null = removed during this update
    std::size_t stepCount = 0;    // actions present when this update began: the ones it steps
    bool paused = false;
    bool dead = false;    // every action removed during an update; deleted at its end
    std::size_t slot = 0; // its place in _elements
};

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    Element* element = nullptr;
    auto it = _byTarget.find(target);
    if (it != _byTarget.end()) {
        element = it->second;
        if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) {
            return; // already running on this target
        }
    } else {
        element = new Element();
        element->target = target;
        element->paused = paused;
        element->slot = _elements.size();
        _elements.push_back(element);
        _byTarget[target] = element;
    }
    action->retain();
    element->actions.push_back(action);
    // Start values (a MoveBy's origin) are read now, when the game asks for the action.
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element* element, std::size_t index) {
    Action* action = element->actions[index];
    element->actions[index] = nullptr;
    if (!_updating) {
        element->actions.erase(element->actions.begin() + static_cast<std::ptrdiff_t>(index));
        dropIfUnused(element);
    }
    // Last: releasing the action may destroy objects its callback held, nodes among them, and so
    // re-enter the manager; the bookkeeping above is complete by then.
    action->stop();
    action->release();
}

void ActionManager::dropIfUnused(Element* element) {
    if (_updating || !element->actions.empty() || element->paused) {
        return;
    }
    _byTarget.erase(element->target);
    discard(element);
}

void ActionManager::discard(Element* element) {
    if (_updating) {
        element->dead = true; // deleted by this update's compaction
        element->target = nullptr;
        return;
    }
    // Deleted now, its slot left empty for the next compaction: erasing from the middle of
    // _elements here would make tearing down many nodes quadratic.
    _elements[element->slot] = nullptr;
    delete element;
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    auto it = _byTarget.find(action->getOriginalTarget());
    if (it == _byTarget.end()) {
        return;
    }
    Element* element = it->second;
    auto slot = std::find(element->actions.begin(), element->actions.end(), action);
    if (slot != element->actions.end()) {
        removeAt(element, static_cast<std::size_t>(slot - element->actions.begin()));
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) {
        return;
    }
    Element* element = it->second;
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            removeAt(element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) {
        return;
    }
    Element* element = it->second;
    // Forget the target first: this may run from the target's destructor, and a new node at the
    // same address must get an element of its own.
    _byTarget.erase(it);
    std::vector<Action*> removed;
    for (Action*& action : element->actions) {
        if (action) {
            removed.push_back(action);
            action = nullptr;
        }
    }
    discard(element);
    for (Action* action : removed) {
        action->stop();
        action->release();
    }
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (Element* element : _elements) {
        if (element && !element->dead) {
            targets.push_back(element->target);
        }
    }
    for (Node* target : targets) {
        removeAllActionsFromTarget(target);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) {
        return nullptr;
    }
    for (Action* action : it->second->actions) {
        if (action && action->getTag() == tag) {
            return action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) {
        return 0;
    }
    const auto& actions = it->second->actions;
    return static_cast<std::size_t>(
        std::count_if(actions.begin(), actions.end(), [](Action* a) { return a; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t count = 0;
    for (const auto& entry : _byTarget) {
        count += getNumberOfRunningActionsInTarget(entry.first);
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (!target) {
        return;
    }
    auto it = _byTarget.find(target);
    if (it != _byTarget.end()) {
        it->second->paused = true;
        return;
    }
    // Remembered with no actions too, so an action run on a paused node waits with the others.
    auto* element = new Element();
    element->target = target;
    element->paused = true;
    element->slot = _elements.size();
    _elements.push_back(element);
    _byTarget[target] = element;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) {
        return;
    }
    it->second->paused = false;
    dropIfUnused(it->second);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    auto it = _byTarget.find(target);
    return it != _byTarget.end() && it->second->paused;
}

bool ActionManager::hasUnpausedActions() const {
    for (const Element* element : _elements) {
        if (!element || element->dead || element->paused) {
            continue;
        }
        for (const Action* action : element->actions) {
            if (action) {
                return true;
            }
        }
    }
    return false;
}

void ActionManager::update(float dt) {
    if (_updating) {
        return; // a nested frame would step the same actions twice
    }
    _updating = true;
    // Elements and actions added from here on wait for the next update.
    const std::size_t elementCount = _elements.size();
    for (std::size_t k = 0; k < elementCount; ++k) {
        if (_elements[k]) {
            _elements[k]->stepCount = _elements[k]->actions.size();
        }
    }
    for (std::size_t k = 0; k < elementCount; ++k) {
        Element* element = _elements[k];
        if (!element) {
            continue;
        }
        for (std::size_t i = 0; i < element->stepCount; ++i) {
            if (element->dead || element->paused) {
                break;
            }
            Action* action = element->actions[i];
            if (!action) {
                continue;
            }
            // Both stay alive through the step even if the action removes its node or a callback
            // stops every action of it; the node may go when the target is released below.
            Node* target = element->target;
            action->retain();
            target->retain();
            action->step(dt);
            if (!element->dead && element->actions[i] == action && action->isDone()) {
                removeAt(element, i);
            }
            action->release();
            target->release();
        }
    }
    _updating = false;
    compact();
}

void ActionManager::compact() {
    std::vector<Element*> kept;
    kept.reserve(_elements.size());
    for (Element* element : _elements) {
        if (!element) {
            continue;
        }
        if (!element->dead) {
            element->actions.erase(std::remove(element->actions.begin(), element->actions.end(), nullptr),
                                   element->actions.end());
        }
        if (element->dead || (element->actions.empty() && !element->paused)) {
            if (!element->dead) {
                _byTarget.erase(element->target);
            }
            delete element;
        } else {
            element->slot = kept.size();
            kept.push_back(element);
        }
    }
    _elements.swap(kept);
}

} // namespace engine
