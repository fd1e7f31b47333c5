/*
 * Plays child actions back to back by mapping the sequence's progress to seconds and comparing
 * them with running end times. init builds those end times, startWithTarget rewinds, and update
 * starts, advances and finishes children in a loop until the present time falls inside one.
 * _current and _next carry the position from frame to frame, and a cleared _target means the
 * sequence was stopped.
 */
#include "engine/action/Sequence.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    // Checked before anything is retained, so a refused list leaves no references behind.
    if (actions.empty() || std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
        return false;
    }
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        action->retain();
        _actions.push_back(action);
        total += action->getDuration();
        _ends.push_back(total);
    }
    return initWithDuration(static_cast<float>(total));
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : _actions) {
        action->release();
    }
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _next = 0;
    _current = kNone;
}

// Only the running child needs stopping: finished ones were stopped by update, and later ones have
// not started.
void Sequence::stop() {
    if (_current != kNone) {
        _actions[_current]->stop();
        _current = kNone;
    }
    ActionInterval::stop();
}

// With durations 1, 0 and 2 the ends are 1, 1 and 3; a first update at t 0.5 (1.5 s) finishes the
// first two children in turn, then starts the third and gives it 0.25.
void Sequence::update(float t) {
    // At the end every remaining child is finished whatever the times say, since the float
    // duration may round below the double sum.
    const bool atEnd = t >= 1.0f;
    const double now = static_cast<double>(t) * _duration;
    while (_target) {
        if (_current == kNone) {
            if (_next >= _actions.size()) {
                return;
            }
            const double start = _next == 0 ? 0.0 : _ends[_next - 1];
            if (!atEnd && now < start - kTimeTolerance) {
                return;
            }
            _current = _next++;
            _actions[_current]->startWithTarget(_target);
        }
        FiniteTimeAction* action = _actions[_current];
        const double start = _current == 0 ? 0.0 : _ends[_current - 1];
        const double end = _ends[_current];
        if (atEnd || now >= end - kTimeTolerance) {
            action->update(1.0f);
            // A callback may have stopped this sequence (removed the node, stopped its actions):
            // stop() then already stopped the action and nothing more may run.
            if (!_target) {
                return;
            }
            action->stop();
            _current = kNone;
            continue;
        }
        // end exceeds start here, because a zero-length child was finished above; the clamp covers
        // a child started within the tolerance before its time.
        action->update(std::clamp(static_cast<float>((now - start) / (end - start)), 0.0f, 1.0f));
        return;
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : _actions) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        reversed.push_back((*it)->reverse());
    }
    return create(reversed);
}

} // namespace engine
