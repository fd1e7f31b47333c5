/*
 * Runs child actions side by side on one clock as long as the longest child. startWithTarget
 * starts them all, and update then turns the shared progress into seconds and gives each child its
 * own fraction. _finished marks the children that have had their last step and been stopped, so
 * that neither update nor stop touches them again until the next start.
 */
#include "engine/action/Spawn.h"

#include <algorithm>

#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty() || std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
        return false;
    }
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        action->retain();
        _actions.push_back(action);
        longest = std::max(longest, action->getDuration());
    }
    _finished.assign(_actions.size(), false);
    return initWithDuration(longest);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : _actions) {
        action->release();
    }
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Cleared on every start, so a spawn that is run again plays all its children again.
    _finished.assign(_actions.size(), false);
    for (FiniteTimeAction* action : _actions) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (!_finished[i]) {
            _actions[i]->stop();
            _finished[i] = true;
        }
    }
    ActionInterval::stop();
}

// With durations 1 and 2, t 0.75 is 1.5 s: the first child gets its final 1.0 and is stopped, the
// second gets 0.75. Later frames skip the first.
void Spawn::update(float t) {
    const bool atEnd = t >= 1.0f;
    const double now = static_cast<double>(t) * _duration;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) {
            continue;
        }
        FiniteTimeAction* action = _actions[i];
        const double length = action->getDuration();
        if (atEnd || now >= length - kTimeTolerance) {
            action->update(1.0f);
            if (!_target) {
                return; // stopped from inside, see Sequence::update
            }
            action->stop();
            _finished[i] = true;
        } else {
            // length is above zero here for any t from 0 up, since a zero-length child takes the
            // branch above.
            action->update(std::clamp(static_cast<float>(now / length), 0.0f, 1.0f));
            // An ordinary step can stop the spawn too; stop() has then dealt with the remaining
            // children, so the loop must not go on to them.
            if (!_target) {
                return;
            }
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : _actions) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : _actions) {
        FiniteTimeAction* back = action->reverse();
        const float wait = _duration - action->getDuration();
        // For durations 1 and 3 the short child played from 0 to 1, so backwards it must play from
        // 2 to 3: its reverse waits 2 s. A difference within the tolerance gets no delay.
        if (wait > kTimeTolerance) {
            back = Sequence::create({DelayTime::create(wait), back});
        }
        reversed.push_back(back);
    }
    return create(reversed);
}

} // namespace engine
