#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Types.h"

namespace engine {

// Moves the target in a straight line from where it is when the action starts to a fixed position.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;
    // A move to a fixed point has no inverse until its start is known, so this is a plain copy.
    MoveTo* reverse() const override;

protected:
    Vec2 _start;
    Vec2 _end;
};

} // namespace engine
