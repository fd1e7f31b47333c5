#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

// Starts at full speed and slows into the end: sin(t * pi / 2).
class EaseSineOut : public ActionEase {
public:
    // Null for a null action.
    static EaseSineOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }

    float ease(float t) const override;
    EaseSineOut* clone() const override;
    // EaseSineIn of the reversed inner action: the same motion played backwards.
    ActionEase* reverse() const override;
};

} // namespace engine
