#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

// Fades the target to full transparency from its opacity when the action starts.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }

    FadeOut* clone() const override;
    // A fade in over the same time.
    FadeTo* reverse() const override;
};

} // namespace engine
