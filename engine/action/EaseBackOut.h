#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

// Overshoots a little and settles back: the mirror of EaseBackIn, 1 + u * u * ((s + 1) * u + s) with
// u = t - 1 and s = 1.70158.
class EaseBackOut : public ActionEase {
public:
    // Null for a null action.
    static EaseBackOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }

    float ease(float t) const override;
    EaseBackOut* clone() const override;
    // EaseBackIn of the reversed inner action: the same motion played backwards.
    ActionEase* reverse() const override;
};

} // namespace engine
