#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

// Starts slowly and ends at full speed: 1 - cos(t * pi / 2).
class EaseSineIn : public ActionEase {
public:
    // Null for a null action.
    static EaseSineIn* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }

    float ease(float t) const override;
    EaseSineIn* clone() const override;
    // EaseSineOut of the reversed inner action: the same motion played backwards.
    ActionEase* reverse() const override;
};

} // namespace engine
