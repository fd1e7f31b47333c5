#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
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

    // Opens a frame: timers and updates added from here until the end of this frame's tickTimers
    // (a scene change at the start of the frame, a timer callback) are first counted next frame.
    // The director calls it at the start of every frame; tickTimers and tickUpdates open a frame
    // themselves when called on their own twice in a row (tests that drive the scheduler directly).
    void beginFrame();
    void tickTimers(float dt);
    // Calls update(dt) of every scheduled, unpaused target, in the order they were scheduled.
    void tickUpdates(float dt);
    // Timers scheduled and not yet finished or unscheduled.
    std::size_t getTimerCount() const;
    // Seconds of frame time until the next timer of an unpaused target is due: 0 while an unpaused
    // per-frame update is scheduled, infinity when nothing is scheduled. A real-time loop sleeps that
    // long when nothing else can change the screen.
    double timeUntilNextWork() const;
    bool hasUnpausedUpdates() const;
    // Seconds of frame time until the next timer of an unpaused target is due; infinity for none.
    double timeUntilNextTimer() const;
    // Drops every timer and update; paused targets stay paused.
    void unscheduleAll();

    // Tolerance on reaching a delay, so summed frame times that should meet it exactly do.
    static constexpr double kTimeTolerance = 1e-6;

private:
    struct Timer {
        Callback callback;
        Node* target;
        std::string key;
        double delay;
        double elapsed;
        bool repeat;
        bool dead;
        std::uint64_t born; // the frame it was added in; counted only from the frame after
    };
    struct Update {
        Node* target;
        bool dead;
        std::uint64_t born;
    };
    void addTimer(Callback callback, Node* target, double delay, const std::string& key, bool repeat);
    Timer* findTimer(const std::string& key, const Node* target) const;
    void killTimer(Timer* timer);
    // Runs one due timer; returns false once it is dead.
    bool fire(Timer& timer);
    void compactTimers();
    void compactUpdates();

    // Removal only marks an entry dead; dead entries are erased after a tick (or at once by
    // unscheduleAll outside a tick), so anything may schedule or unschedule from inside a callback.
    std::vector<std::unique_ptr<Timer>> _timers;                          // in the order they were scheduled
    std::unordered_map<const Node*, std::vector<Timer*>> _timersByTarget; // live timers only
    std::vector<std::unique_ptr<Update>> _updates;
    std::unordered_map<const Node*, Update*> _updateByTarget; // live only
    std::unordered_set<const Node*> _pausedTargets;
    std::uint64_t _frame = 0;
    bool _frameOpen = false;
    bool _timersTicked = false;
    bool _updatesTicked = false;
    bool _tickingTimers = false;
    bool _tickingUpdates = false;
};

} // namespace engine
