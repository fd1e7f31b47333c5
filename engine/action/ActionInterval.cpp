/*
 * Turns frame times into the fraction given to update(): timed actions sum dt up to their
 * duration, instant ones pass 1 at once.
 */
#include "engine/action/ActionInterval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    _duration = std::max(duration, 0.0f);
    _elapsed = 0.0;
    _firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _firstTick = true;
}

void ActionInterval::step(float dt) {
    _firstTick = false;
    // A negative dt counts as 0, so elapsed time never runs back.
    _elapsed += std::max(dt, 0.0f);
    if (_elapsed >= _duration - kTimeTolerance) {
        // Exactly 1, never a fraction near it: the end value is reached also when dt overshoots.
        update(1.0f);
        return;
    }
    // A zero duration has returned above, so this never divides by 0; 0.05 s into 0.2 s gives
    // 0.25.
    update(std::clamp(static_cast<float>(_elapsed / _duration), 0.0f, 1.0f));
}

bool ActionInterval::isDone() const {
    return !_firstTick && _elapsed >= _duration - kTimeTolerance;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    // Set first, so isDone() is already true inside update().
    _done = true;
    update(1.0f);
}

bool ActionInstant::isDone() const {
    return _done;
}

} // namespace engine
