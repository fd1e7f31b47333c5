#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Does nothing for its duration: the pause between the steps of a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }

    DelayTime* clone() const override;
    // A delay of the same length.
    DelayTime* reverse() const override;
};

} // namespace engine
