#pragma once

#include <cstddef>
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
    // One place of the table of elements by target: open addressing, linear probing, an empty place
    // has no target. Looked up for every node the game asks about on every frame, most of which run
    // no action, so a miss is one or two probes of a small array.
    struct Slot {
        const Node* target = nullptr;
        Element* element = nullptr;
    };
    Element* find(const Node* target) const;
    void insert(const Node* target, Element* element);
    void erase(const Node* target);
    // Puts every target into a new table of this size.
    void rebuild(std::size_t size);
    std::size_t home(const Node* target) const;
    void removeAt(Element* element, std::size_t index);
    void dropIfUnused(Element* element);
    // Takes a finished element out: deleted now, or at the end of the running update.
    void discard(Element* element);
    void compact();
    // Implementation defines the storage; kept ordered by first use so stepping is deterministic.
    std::vector<Element*> _elements;
    std::vector<Slot> _byTarget; // a power of two long, at most half full, shrunk when nearly empty
    std::size_t _targets = 0;
    bool _updating = false;
    // Something for compact() to take out: an empty slot, a removed action, a dead element.
    bool _untidy = false;
};

} // namespace engine
