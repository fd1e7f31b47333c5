/*
 * Steers a node's position along a curve. Three of its points are stored at creation; the first is
 * read from the node when the action starts. An update writes an absolute position worked out from
 * these and t alone, so frames build up no error.
 */
#include "engine/action/BezierTo.h"

#include "engine/scene/Node.h"

namespace engine {

BezierTo* BezierTo::create(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end) {
    return createAutoreleased<BezierTo>(duration, control1, control2, end);
}

bool BezierTo::init(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end) {
    _control1 = control1;
    _control2 = control2;
    _end = end;
    return initWithDuration(duration);
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getPosition() : Vec2();
}

// The four weights add up to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125, so the control
// points pull three times as hard as the ends.
Vec2 BezierTo::pointAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t) {
    const float u = 1.0f - t;
    const float w0 = u * u * u;
    const float w1 = 3.0f * u * u * t;
    const float w2 = 3.0f * u * t * t;
    const float w3 = t * t * t;
    return {w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y};
}

void BezierTo::update(float t) {
    if (_target) {
        _target->setPosition(pointAt(_start, _control1, _control2, _end, t));
    }
}

BezierTo* BezierTo::clone() const {
    return create(_duration, _control1, _control2, _end);
}

BezierTo* BezierTo::reverse() const {
    return clone();
}

} // namespace engine
