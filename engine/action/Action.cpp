#include "engine/action/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

// Composite actions test _target after running a child: null means they were stopped from inside.
void Action::stop() {
    _target = nullptr;
}

void Action::update(float) {}

bool Action::isDone() const {
    return true;
}

} // namespace engine
