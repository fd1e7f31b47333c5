/*
 * Runs a stored callable from update(), whatever time is passed in. An empty one is skipped,
 * because calling an empty std::function throws std::bad_function_call.
 */
#include "engine/action/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    _function = std::move(function);
    return true;
}

void CallFunc::update(float) {
    if (_function) {
        _function();
    }
}

CallFunc* CallFunc::clone() const {
    return create(_function);
}

CallFunc* CallFunc::reverse() const {
    return clone();
}

} // namespace engine
