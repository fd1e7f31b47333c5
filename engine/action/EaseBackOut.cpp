/*
 * Bends the time of an inner action so that it runs past its end and returns.
 */
#include "engine/action/EaseBackOut.h"

#include "engine/action/EaseBackIn.h"

namespace engine {

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return createAutoreleased<EaseBackOut>(action);
}

// At t = 0.5, u is -0.5 and the result 0.25 * (-1.35079 + 1.70158) + 1, about 1.088.
float EaseBackOut::ease(float t) const {
    const float s = 1.70158f;
    const float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}

EaseBackOut* EaseBackOut::clone() const {
    return create(_inner->clone());
}

ActionEase* EaseBackOut::reverse() const {
    return EaseBackIn::create(_inner->reverse());
}

} // namespace engine
