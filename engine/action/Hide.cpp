/*
 * Switches a node's visibility off in a single update, ignoring the time; without a target it does
 * nothing.
 */
#include "engine/action/Hide.h"

#include "engine/action/Show.h"
#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}

void Hide::update(float) {
    if (_target) {
        _target->setVisible(false);
    }
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

} // namespace engine
