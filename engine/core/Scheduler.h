#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

// Timers and per-frame updates, stepped by the director with the frame time; it never reads a clock.
// A timer added during a frame (from a timer, a touch, anywhere) is first counted at the next frame's
// tick, so a delay of 0 fires at the start of the next frame. Timers of a paused target wait; those of
// an unscheduled or destroyed target are dropped and never fire. Elapsed time is summed in double
// precision, so 60 frames of 1/60 s reach a 1 s timer on the 60th frame.
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    // A target may be null for a timer that belongs to no node (engine internals).
    void scheduleOnce(Callback callback, Node* target, float delay, const std::string& key);
    void schedule(Callback callback, Node* target, float interval, const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    void unscheduleAllForTarget(const Node* target);
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(const Node* target);

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    void tickTimers(float dt);
    // Calls update(dt) of every scheduled, unpaused target, in the order they were scheduled.
    void tickUpdates(float dt);
    std::size_t getTimerCount() const;
    void unscheduleAll();

private:
    struct Timer {
        Callback callback;
        Node* target;
        std::string key;
        double delay;
        double elapsed;
        bool repeat;
        bool dead;
    };
    struct Update {
        Node* target;
        bool dead;
    };
    std::vector<Timer> _timers;
    std::vector<Timer> _pendingTimers;
    std::vector<Update> _updates;
    std::vector<const Node*> _pausedTargets;
    bool _ticking = false;
};

} // namespace engine
