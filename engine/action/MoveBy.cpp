/*
 * Shifts a node by a stored offset. The start is read when the action starts, and updates set
 * absolute positions from it, so position changes made by others meanwhile are overwritten.
 */
#include "engine/action/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    _delta = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getPosition() : Vec2();
}

void MoveBy::update(float t) {
    if (_target) {
        const Vec2 end = _start + _delta;
        _target->setPosition(lerp(_start.x, end.x, t), lerp(_start.y, end.y, t));
    }
}

MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}

// Run right after this move, it leads back to the start.
MoveBy* MoveBy::reverse() const {
    return create(_duration, Vec2(-_delta.x, -_delta.y));
}

} // namespace engine
