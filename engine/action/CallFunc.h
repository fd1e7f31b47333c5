#pragma once

#include <functional>

#include "engine/action/ActionInterval.h"

namespace engine {

// Calls a function once when it runs: the usual last step of a sequence. The function may remove
// the target or stop its actions; the action manager keeps both alive until the step returns.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);

    void update(float t) override;
    CallFunc* clone() const override;
    // A call cannot be undone: this is a copy that calls the same function.
    CallFunc* reverse() const override;

protected:
    std::function<void()> _function;
};

} // namespace engine
