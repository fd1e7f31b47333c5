#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

class Action;
class EventListener;
class Node;

// What the node tree asks of the frame loop: its timers (the scheduler), its actions (the action
// manager) and its listeners (the event dispatcher), each kept per node. The director implements it
// and installs it at start-up; nodes reach the frame loop only through this, so the scene graph sits
// below the director and the actions.
class NodeServices {
public:
    // The installed services; a program that never installed them stops with a message.
    static NodeServices& get();
    static void install(NodeServices* services);

    virtual ~NodeServices() = default;

    virtual void scheduleOnce(std::function<void(float)> callback, Node* target, float delay,
                              const std::string& key) = 0;
    virtual void schedule(std::function<void(float)> callback, Node* target, float interval,
                          const std::string& key) = 0;
    virtual void unschedule(const std::string& key, const Node* target) = 0;
    virtual bool isScheduled(const std::string& key, const Node* target) const = 0;
    virtual void unscheduleAllForTarget(const Node* target) = 0;
    virtual void scheduleUpdate(Node* target) = 0;
    virtual void unscheduleUpdate(const Node* target) = 0;
    // A paused node's timers and update wait.
    virtual void pauseTimers(const Node* target) = 0;
    virtual void resumeTimers(const Node* target) = 0;
    virtual bool areTimersPaused(const Node* target) const = 0;

    virtual void addAction(Action* action, Node* target, bool paused) = 0;
    virtual void removeAction(Action* action) = 0;
    virtual void removeActionByTag(int tag, Node* target) = 0;
    virtual void removeAllActionsFromTarget(Node* target) = 0;
    virtual Action* getActionByTag(int tag, const Node* target) const = 0;
    virtual std::size_t getNumberOfRunningActionsInTarget(const Node* target) const = 0;
    // A paused node's actions wait.
    virtual void pauseActions(Node* target) = 0;
    virtual void resumeActions(Node* target) = 0;

    virtual void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) = 0;
    virtual void removeEventListener(EventListener* listener) = 0;
    virtual void removeEventListenersForTarget(const Node* node) = 0;
};

} // namespace engine
