#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

// Pulls back a little before it goes: t * t * ((s + 1) * t - s) with s = 1.70158, which dips to
// about -0.1 before rising to 1.
class EaseBackIn : public ActionEase {
public:
    // Null for a null action.
    static EaseBackIn* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }

    float ease(float t) const override;
    EaseBackIn* clone() const override;
    // EaseBackOut of the reversed inner action: the same motion played backwards.
    ActionEase* reverse() const override;
};

} // namespace engine
