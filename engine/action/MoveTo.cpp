/*
 * Slides a node to a stored point from the position read when the action starts: x going from 10
 * to 30 is 15 at t = 0.25.
 */
#include "engine/action/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    _end = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getPosition() : Vec2();
}

void MoveTo::update(float t) {
    if (_target) {
        _target->setPosition(lerp(_start.x, _end.x, t), lerp(_start.y, _end.y, t));
    }
}

MoveTo* MoveTo::clone() const {
    return create(_duration, _end);
}

// Run right after this move, the copy starts at its own end and so stays there.
MoveTo* MoveTo::reverse() const {
    return clone();
}

} // namespace engine
