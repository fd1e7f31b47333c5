/*
 * Sets the target visible on update and keeps no state, so the reverse hides it whatever its
 * visibility was before.
 */
#include "engine/action/Show.h"

#include "engine/action/Hide.h"
#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    return createAutoreleased<Show>();
}

void Show::update(float) {
    if (_target) {
        _target->setVisible(true);
    }
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

} // namespace engine
