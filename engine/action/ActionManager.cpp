#include "engine/action/ActionManager.h"

#include <algorithm>
#include <cstdint>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

constexpr std::size_t kSmallestTable = 64;

} // namespace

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

std::size_t ActionManager::home(const Node* target) const {
    // Fibonacci hashing of the address: its low bits are alignment, its high bits vary little.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(target));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (_byTarget.size() - 1);
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    if (!target || _targets == 0) {
        return nullptr;
    }
    const std::size_t mask = _byTarget.size() - 1;
    for (std::size_t i = home(target);; i = (i + 1) & mask) {
        const Slot& slot = _byTarget[i];
        if (slot.target == target) {
            return slot.element;
        }
        if (!slot.target) {
            return nullptr;
        }
    }
}

void ActionManager::rebuild(std::size_t size) {
    std::vector<Slot> old(size);
    old.swap(_byTarget);
    _targets = 0;
    for (const Slot& slot : old) {
        if (slot.target) {
            insert(slot.target, slot.element);
        }
    }
}

void ActionManager::insert(const Node* target, Element* element) {
    if (2 * (_targets + 1) > _byTarget.size()) {
        rebuild(std::max(kSmallestTable, 2 * _byTarget.size()));
    }
    const std::size_t mask = _byTarget.size() - 1;
    std::size_t i = home(target);
    while (_byTarget[i].target) {
        i = (i + 1) & mask;
    }
    _byTarget[i] = Slot{target, element};
    ++_targets;
}

void ActionManager::erase(const Node* target) {
    if (!target || _targets == 0) {
        return;
    }
    const std::size_t mask = _byTarget.size() - 1;
    std::size_t hole = home(target);
    while (_byTarget[hole].target != target) {
        if (!_byTarget[hole].target) {
            return;
        }
        hole = (hole + 1) & mask;
    }
    // Backward shift: every later entry of the run that may stand in the hole moves into it, so no
    // lookup meets an empty place before its target.
    for (std::size_t next = (hole + 1) & mask; _byTarget[next].target; next = (next + 1) & mask) {
        const std::size_t wanted = home(_byTarget[next].target);
        const bool between =
            hole <= next ? (hole < wanted && wanted <= next) : (hole < wanted || wanted <= next);
        if (!between) {
            _byTarget[hole] = _byTarget[next];
            hole = next;
        }
    }
    _byTarget[hole] = Slot{};
    --_targets;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    Element* element = find(target);
    if (element) {
        if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) {
            return; // already running on this target
        }
    } else {
        element = new Element();
        element->target = target;
        element->paused = paused;
        element->slot = _elements.size();
        _elements.push_back(element);
        insert(target, element);
    }
    action->retain();
    element->actions.push_back(action);
    // Start values (a MoveBy's origin) are read now, when the game asks for the action.
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element* element, std::size_t index) {
    Action* action = element->actions[index];
    element->actions[index] = nullptr;
    _untidy = true;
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
    erase(element->target);
    discard(element);
}

void ActionManager::discard(Element* element) {
    _untidy = true;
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
    Element* element = find(action->getOriginalTarget());
    if (!element) {
        return;
    }
    auto slot = std::find(element->actions.begin(), element->actions.end(), action);
    if (slot != element->actions.end()) {
        removeAt(element, static_cast<std::size_t>(slot - element->actions.begin()));
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) {
        return;
    }
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            removeAt(element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) {
        return;
    }
    // Forget the target first: this may run from the target's destructor, and a new node at the
    // same address must get an element of its own.
    erase(target);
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
    const Element* element = find(target);
    if (!element) {
        return nullptr;
    }
    for (Action* action : element->actions) {
        if (action && action->getTag() == tag) {
            return action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) {
        return 0;
    }
    const auto& actions = element->actions;
    return static_cast<std::size_t>(
        std::count_if(actions.begin(), actions.end(), [](Action* a) { return a; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t count = 0;
    for (const Slot& slot : _byTarget) {
        if (slot.target) {
            count += getNumberOfRunningActionsInTarget(slot.target);
        }
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (!target) {
        return;
    }
    if (Element* element = find(target)) {
        element->paused = true;
        return;
    }
    // Remembered with no actions too, so an action run on a paused node waits with the others.
    auto* element = new Element();
    element->target = target;
    element->paused = true;
    element->slot = _elements.size();
    _elements.push_back(element);
    insert(target, element);
}

void ActionManager::resumeTarget(Node* target) {
    Element* element = find(target);
    if (!element) {
        return;
    }
    element->paused = false;
    _untidy = true; // resumed during an update with no actions, compact() drops it
    dropIfUnused(element);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = find(target);
    return element && element->paused;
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
    // Most frames remove nothing: nothing to walk.
    if (!_untidy) {
        return;
    }
    _untidy = false;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < _elements.size(); ++k) {
        Element* element = _elements[k];
        if (!element) {
            continue;
        }
        if (!element->dead) {
            element->actions.erase(std::remove(element->actions.begin(), element->actions.end(), nullptr),
                                   element->actions.end());
        }
        if (element->dead || (element->actions.empty() && !element->paused)) {
            if (!element->dead) {
                erase(element->target);
            }
            delete element;
        } else {
            element->slot = kept;
            _elements[kept++] = element;
        }
    }
    _elements.resize(kept);
    // A table grown for a crowd (a scene change pauses every node) shrinks again once they are gone:
    // the few targets of a frame are then found within a few cache lines.
    std::size_t size = _byTarget.size();
    while (size > kSmallestTable && 8 * _targets < size) {
        size /= 2;
    }
    if (size != _byTarget.size()) {
        rebuild(size);
    }
}

} // namespace engine
