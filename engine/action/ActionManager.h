#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps every running action once per frame. Actions and their targets are retained while they run,
// so an action that removes its own node (a sequence ending in a removal) finishes safely. Actions
// added during a frame's step start with the next frame's step.
class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);
    void removeAllActions();

private:
    struct Element;
    // Implementation defines the storage; kept ordered by first use so stepping is deterministic.
    std::vector<Element*> _elements;
    std::unordered_map<const Node*, Element*> _byTarget;
    bool _updating = false;
};

} // namespace engine
