#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Removes the target from its parent when it runs; with cleanup (the default) the target's actions
// and timers stop as well, this sequence included.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);

    void update(float t) override;
    RemoveSelf* clone() const override;
    // A removal cannot be undone: this is a copy.
    RemoveSelf* reverse() const override;

protected:
    bool _cleanup = true;
};

} // namespace engine
