#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Makes the target visible when it runs.
class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }

    void update(float t) override;
    Show* clone() const override;
    // A Hide.
    ActionInstant* reverse() const override;
};

} // namespace engine
