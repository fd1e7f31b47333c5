#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Makes the target invisible when it runs.
class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }

    void update(float t) override;
    Hide* clone() const override;
    // A Show.
    ActionInstant* reverse() const override;
};

} // namespace engine
