#include "engine/action/ActionEase.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        return false;
    }
    action->retain();
    _inner = action;
    return initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() {
    if (_inner) {
        _inner->release();
    }
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends are pinned so that the inner action lands exactly, whatever the curve's rounding.
    _inner->update(t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : ease(t));
}

} // namespace engine
