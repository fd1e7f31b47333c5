/*
 * Detaches a node from its parent in a single update.
 */
#include "engine/action/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createAutoreleased<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    _cleanup = cleanup;
    return true;
}

void RemoveSelf::update(float) {
    if (_target) {
        // Keep this call last: with cleanup it also stops this action, so _target may not be used
        // afterwards.
        _target->removeFromParentAndCleanup(_cleanup);
    }
}

RemoveSelf* RemoveSelf::clone() const {
    return create(_cleanup);
}

RemoveSelf* RemoveSelf::reverse() const {
    return clone();
}

} // namespace engine
