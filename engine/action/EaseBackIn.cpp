/*
 * Bends the time of an inner action so that it first runs slightly backwards.
 */
#include "engine/action/EaseBackIn.h"

#include "engine/action/EaseBackOut.h"

namespace engine {

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return createAutoreleased<EaseBackIn>(action);
}

// At t = 0.5 this is 0.25 * (1.35079 - 1.70158), about -0.088.
float EaseBackIn::ease(float t) const {
    const float s = 1.70158f;
    return t * t * ((s + 1.0f) * t - s);
}

EaseBackIn* EaseBackIn::clone() const {
    return create(_inner->clone());
}

ActionEase* EaseBackIn::reverse() const {
    return EaseBackOut::create(_inner->reverse());
}

} // namespace engine
