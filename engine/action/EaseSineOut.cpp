/*
 * Bends the time of an inner action along a quarter of a sine wave.
 */
#include "engine/action/EaseSineOut.h"

#include <cmath>

#include "engine/action/EaseSineIn.h"

namespace engine {

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return createAutoreleased<EaseSineOut>(action);
}

// Half the time gives sin(pi / 4), about 0.707 of the way.
float EaseSineOut::ease(float t) const {
    return std::sin(t * 1.57079632679489662f);
}

EaseSineOut* EaseSineOut::clone() const {
    return create(_inner->clone());
}

ActionEase* EaseSineOut::reverse() const {
    return EaseSineIn::create(_inner->reverse());
}

} // namespace engine
