/*
 * Plays one inner action round after round. The inner action is retained from init() to the
 * destructor, is started and stopped along with this one, and does the work on the target itself;
 * step() only passes time on and restarts it when it is done.
 */
#include "engine/action/RepeatForever.h"

#include <algorithm>

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

// A null action is refused, so the other methods can use _inner unchecked.
bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        return false;
    }
    action->retain();
    _inner = action;
    return true;
}

RepeatForever::~RepeatForever() {
    if (_inner) {
        _inner->release();
    }
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!_target) {
        return;
    }
    _inner->step(dt);
    // _target turns null when a callback inside stopped this action.
    while (_target && _inner->isDone()) {
        // Taken before the restart, which begins a new count. With a duration of 1 and 1.25
        // elapsed, 0.25 goes into the next round, so the rhythm does not drift; a long frame may
        // pass through several rounds.
        const float leftover = std::max(0.0f, _inner->getElapsed() - _inner->getDuration());
        _inner->stop();
        _inner->startWithTarget(_target);
        if (_inner->getDuration() <= ActionInterval::kTimeTolerance) {
            break; // a round of no length runs once per frame, not endlessly
        }
        _inner->step(leftover);
    }
}

RepeatForever* RepeatForever::clone() const {
    return create(_inner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    return create(_inner->reverse());
}

} // namespace engine
