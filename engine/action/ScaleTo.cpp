/*
 * Interpolates each scale axis from the value read at start to a fixed end value; a copy carries
 * only the duration and end values.
 */
#include "engine/action/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    _endX = scaleX;
    _endY = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        // Read here and not at creation, so an action that follows another scale begins where that
        // one left the target: from 1 to 3, t 0.25 gives 1.5.
        _startX = target->getScaleX();
        _startY = target->getScaleY();
    }
}

void ScaleTo::update(float t) {
    if (_target) {
        _target->setScale(lerp(_startX, _endX, t), lerp(_startY, _endY, t));
    }
}

ScaleTo* ScaleTo::clone() const {
    return create(_duration, _endX, _endY);
}

ScaleTo* ScaleTo::reverse() const {
    return clone();
}

} // namespace engine
