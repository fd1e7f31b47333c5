/*
 * Runs timers and per-frame updates for nodes, in two separate ticks that share one frame number.
 * Each entry sits in an owning vector, which fixes the run order, and in a map by target, which
 * serves lookups and counts. Removing an entry unlinks it from the map at once but leaves the
 * object in the vector until no tick is walking it, so a callback may add or remove entries
 * freely. An entry remembers the frame number it was added under and is passed over until that
 * number has grown.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// A frame longer than many intervals runs the timer once per interval it covers, up to this many
// times, so a huge dt (a debugger pause) cannot stall the frame.
constexpr int kMaxFiresPerTick = 100;

// Paired with releaseTarget around each callback, so a node that loses its last other reference
// inside the callback lives until the call returns.
void retainTarget(Node* target) {
    if (target) {
        target->retain();
    }
}

void releaseTarget(Node* target) {
    if (target) {
        target->release();
    }
}

} // namespace

void Scheduler::scheduleOnce(Callback callback, Node* target, float delay, const std::string& key) {
    addTimer(std::move(callback), target, std::max(0.0, static_cast<double>(delay)), key, false);
}

void Scheduler::schedule(Callback callback, Node* target, float interval, const std::string& key) {
    addTimer(std::move(callback), target, std::max(0.0, static_cast<double>(interval)), key, true);
}

// Key and target together identify a timer, and adding the pair again replaces the old one with
// its elapsed time: a 0.5 s delay rescheduled after 0.4 s waits the full 0.5 s again. An empty
// callback returns before the lookup, so it leaves an existing timer alone.
void Scheduler::addTimer(Callback callback, Node* target, double delay, const std::string& key, bool repeat) {
    if (!callback) {
        return;
    }
    if (Timer* existing = findTimer(key, target)) {
        killTimer(existing);
    }
    auto timer =
        std::make_unique<Timer>(Timer{std::move(callback), target, key, delay, 0.0, repeat, false, _frame});
    // The map's raw pointer stays good when _timers grows, since only the unique_ptr moves and not
    // the Timer it owns.
    _timersByTarget[target].push_back(timer.get());
    _timers.push_back(std::move(timer));
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const Node* target) const {
    auto it = _timersByTarget.find(target);
    if (it == _timersByTarget.end()) {
        return nullptr;
    }
    for (Timer* timer : it->second) {
        if (timer->key == key) {
            return timer;
        }
    }
    return nullptr;
}

// The object itself stays in _timers, so a reference that fire or tickTimers still holds can be
// read after this.
void Scheduler::killTimer(Timer* timer) {
    if (timer->dead) {
        return;
    }
    timer->dead = true;
    auto it = _timersByTarget.find(timer->target);
    if (it != _timersByTarget.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), timer), list.end());
        if (list.empty()) {
            _timersByTarget.erase(it);
        }
    }
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    if (Timer* timer = findTimer(key, target)) {
        killTimer(timer);
    }
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    auto it = _timersByTarget.find(target);
    if (it != _timersByTarget.end()) {
        // The list is moved out and its entry erased in one go; calling killTimer for each would
        // change the list during the walk.
        std::vector<Timer*> timers;
        timers.swap(it->second);
        _timersByTarget.erase(it);
        for (Timer* timer : timers) {
            timer->dead = true;
        }
    }
    unscheduleUpdate(target);
}

void Scheduler::scheduleUpdate(Node* target) {
    // A second call for the same target keeps the first entry and its place in the order.
    if (!target || _updateByTarget.count(target)) {
        return;
    }
    auto update = std::make_unique<Update>(Update{target, false, _frame});
    _updateByTarget[target] = update.get();
    _updates.push_back(std::move(update));
}

void Scheduler::unscheduleUpdate(const Node* target) {
    auto it = _updateByTarget.find(target);
    if (it == _updateByTarget.end()) {
        return;
    }
    it->second->dead = true;
    _updateByTarget.erase(it);
}

// A pause is kept apart from the timers: it may come before the first one is scheduled, and
// unscheduling does not lift it.
void Scheduler::pauseTarget(const Node* target) {
    if (target) {
        _pausedTargets.insert(target);
    }
}

void Scheduler::resumeTarget(const Node* target) {
    _pausedTargets.erase(target);
}

bool Scheduler::isTargetPaused(const Node* target) const {
    return target && !_pausedTargets.empty() && _pausedTargets.count(target) != 0;
}

void Scheduler::beginFrame() {
    ++_frame;
    _frameOpen = true;
    _timersTicked = false;
    _updatesTicked = false;
}

// A one-shot timer passes its callback the whole time waited, a repeating one its interval, or the
// time since the last call when the interval is 0.
bool Scheduler::fire(Timer& timer) {
    Node* target = timer.target;
    retainTarget(target);
    if (!timer.repeat) {
        // Dead before the call: the callback may schedule the same key again.
        const auto elapsed = static_cast<float>(timer.elapsed);
        killTimer(&timer);
        timer.callback(elapsed);
        releaseTarget(target);
        return false;
    }
    float argument;
    if (timer.delay <= 0.0) {
        argument = static_cast<float>(timer.elapsed);
        timer.elapsed = 0.0;
    } else {
        argument = static_cast<float>(timer.delay);
        // The excess is carried over: an interval of 0.5 reached at 0.7 passes 0.5 and keeps 0.2
        // towards the next call.
        timer.elapsed -= timer.delay;
    }
    timer.callback(argument);
    releaseTarget(target);
    // Read after the callback, which may have unscheduled or replaced this very timer.
    return !timer.dead;
}

void Scheduler::tickTimers(float dt) {
    // A callback that calls back into the tick gets nothing, so no timer is counted twice within
    // one walk.
    if (_tickingTimers) {
        return;
    }
    if (!_frameOpen || _timersTicked) {
        beginFrame();
    }
    _timersTicked = true;
    _tickingTimers = true;
    const double step = std::max(0.0, static_cast<double>(dt));
    // Timers added during this walk land past count and wait for the next frame.
    const std::size_t count = _timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer& timer = *_timers[i];
        // A timer added under frame 5 has born 5 and is first counted when _frame is 6.
        if (timer.dead || timer.born >= _frame || isTargetPaused(timer.target)) {
            continue;
        }
        timer.elapsed += step;
        // One-shot timers and those with interval 0 run at most once per tick, however long the
        // step.
        if (!timer.repeat || timer.delay <= 0.0) {
            if (timer.elapsed + kTimeTolerance >= timer.delay) {
                fire(timer);
            }
            continue;
        }
        // With an interval of 0.25 and a step of 0.625 this fires twice and keeps 0.125. A
        // callback that pauses its target ends the loop, and the time left over waits in elapsed
        // for the resume.
        for (int n = 0; n < kMaxFiresPerTick && timer.elapsed + kTimeTolerance >= timer.delay; ++n) {
            if (!fire(timer) || isTargetPaused(timer.target)) {
                break;
            }
        }
        if (!timer.dead && timer.elapsed < 0.0) {
            timer.elapsed = 0.0; // the tolerance let it fire a hair early
        }
    }
    _tickingTimers = false;
    compactTimers();
}

void Scheduler::tickUpdates(float dt) {
    if (_tickingUpdates) {
        return;
    }
    // After beginFrame and tickTimers this stays in the same frame, so an update scheduled by a
    // timer callback is first called in the next one.
    if (!_frameOpen || _updatesTicked) {
        beginFrame();
    }
    _updatesTicked = true;
    _tickingUpdates = true;
    const std::size_t count = _updates.size();
    for (std::size_t i = 0; i < count; ++i) {
        Update& update = *_updates[i];
        if (update.dead || update.born >= _frame || isTargetPaused(update.target)) {
            continue;
        }
        Node* target = update.target;
        // The target is never null here, as scheduleUpdate refuses null.
        target->retain();
        target->update(dt);
        target->release();
    }
    _tickingUpdates = false;
    compactUpdates();
}

void Scheduler::compactTimers() {
    // Erasing during the walk would shift the indices and could destroy the callback that is
    // running; the tick sweeps when it ends.
    if (_tickingTimers) {
        return;
    }
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(),
                                 [](const std::unique_ptr<Timer>& t) { return t->dead; }),
                  _timers.end());
}

void Scheduler::compactUpdates() {
    if (_tickingUpdates) {
        return;
    }
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(),
                                  [](const std::unique_ptr<Update>& u) { return u->dead; }),
                   _updates.end());
}

std::size_t Scheduler::getTimerCount() const {
    std::size_t live = 0;
    // Counted from the map because _timers may still hold dead entries.
    for (const auto& entry : _timersByTarget) {
        live += entry.second.size();
    }
    return live;
}

double Scheduler::timeUntilNextWork() const {
    return hasUnpausedUpdates() ? 0.0 : timeUntilNextTimer();
}

bool Scheduler::hasUnpausedUpdates() const {
    for (const auto& entry : _updateByTarget) {
        if (!entry.second->dead && _pausedTargets.count(entry.first) == 0) {
            return true;
        }
    }
    return false;
}

double Scheduler::timeUntilNextTimer() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& entry : _timersByTarget) {
        if (_pausedTargets.count(entry.first) != 0) {
            continue;
        }
        for (const Timer* timer : entry.second) {
            if (!timer->dead) {
                // A delay of 2 with 0.5 elapsed gives 1.5; an overdue timer gives 0, not a
                // negative wait.
                soonest = std::min(soonest, std::max(0.0, timer->delay - timer->elapsed));
            }
        }
    }
    return soonest;
}

void Scheduler::unscheduleAll() {
    for (auto& timer : _timers) {
        timer->dead = true;
    }
    for (auto& update : _updates) {
        update->dead = true;
    }
    // The maps point into the entries, so they are emptied before compacting frees those.
    _timersByTarget.clear();
    _updateByTarget.clear();
    compactTimers();
    compactUpdates();
}

} // namespace engine
