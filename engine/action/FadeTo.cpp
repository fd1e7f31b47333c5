/*
 * Drives a node's opacity between two whole numbers: the end is fixed at creation, the start read
 * from the node when the action starts. Each update computes the value afresh from both.
 */
#include "engine/action/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, int opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, int opacity) {
    _end = std::clamp(opacity, 0, 255);
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getOpacity() : 255;
}

void FadeTo::update(float t) {
    if (_target) {
        // Eased time may overshoot 0..1 (back easing), so the value is clamped into range.
        const float value = lerp(static_cast<float>(_start), static_cast<float>(_end), t);
        // Clamping must come before the cast: a fade from 0 to 255 at t = 1.088 gives 277, which
        // would wrap to 21 in eight bits. Halfway, 127.5 rounds to 128.
        const long rounded = std::lround(std::clamp(value, 0.0f, 255.0f));
        _target->setOpacity(static_cast<std::uint8_t>(rounded));
    }
}

FadeTo* FadeTo::clone() const {
    return create(_duration, _end);
}

FadeTo* FadeTo::reverse() const {
    return clone();
}

} // namespace engine
