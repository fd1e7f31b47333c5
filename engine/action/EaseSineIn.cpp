/*
 * Bends the time of an inner action along a quarter of a cosine wave.
 */
#include "engine/action/EaseSineIn.h"

#include <cmath>

#include "engine/action/EaseSineOut.h"

namespace engine {

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return createAutoreleased<EaseSineIn>(action);
}

// Half the time gives 1 - cos(pi / 4), about 0.293 of the way.
float EaseSineIn::ease(float t) const {
    return 1.0f - std::cos(t * 1.57079632679489662f);
}

EaseSineIn* EaseSineIn::clone() const {
    return create(_inner->clone());
}

ActionEase* EaseSineIn::reverse() const {
    return EaseSineOut::create(_inner->reverse());
}

} // namespace engine
