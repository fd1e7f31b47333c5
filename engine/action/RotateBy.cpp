/*
 * Interpolates the target's rotation from the angle read at start to that angle plus a fixed
 * delta, so a start must precede the updates.
 */
#include "engine/action/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    return createAutoreleased<RotateBy>(duration, deltaDegrees);
}

bool RotateBy::init(float duration, float deltaDegrees) {
    _delta = deltaDegrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getRotation() : 0.0f;
}

void RotateBy::update(float t) {
    if (_target) {
        // Computed from _start, not added to the present angle, so frame steps do not accumulate:
        // start 30, delta 90, t 0.5 gives 75.
        _target->setRotation(lerp(_start, _start + _delta, t));
    }
}

RotateBy* RotateBy::clone() const {
    return create(_duration, _delta);
}

RotateBy* RotateBy::reverse() const {
    return create(_duration, -_delta);
}

} // namespace engine
