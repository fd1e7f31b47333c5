#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps every running action once per frame: targets in the order they first got an action, each
// target's actions in the order they were added. Actions are retained while they run and their
// targets while they step, so an action that removes its own node (a sequence ending in a removal,
// a callback that stops every action of the node) finishes safely; the node's destructor removes its
// actions, also in the middle of update(). Actions added during update() are started at once (their
// start values are read when they are added) and first stepped by the next update(). A removed or
// finished action is stopped and released.
class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;
    // Whether the next update steps any action (one of a target that is not paused).
    bool hasUnpausedActions() const;
    // A paused target's actions wait. The pause is remembered also for a target with no actions, until
    // resumeTarget or removeAllActionsFromTarget.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    void update(float dt);
    void removeAllActions();

    ActionManager() = default;
    ~ActionManager() {
        removeAllActions();
        compact();
    }
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

private:
    struct Element;
    void removeAt(Element* element, std::size_t index);
    void dropIfUnused(Element* element);
    // Takes a finished element out: deleted now, or at the end of the running update.
    void discard(Element* element);
    void compact();
    // Implementation defines the storage; kept ordered by first use so stepping is deterministic.
    std::vector<Element*> _elements;
    std::unordered_map<const Node*, Element*> _byTarget;
    bool _updating = false;
};

} // namespace engine
