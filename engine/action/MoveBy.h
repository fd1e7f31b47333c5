#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Types.h"

namespace engine {

// Moves the target by an offset from where it is when the action starts.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    // The move by the opposite offset.
    MoveBy* reverse() const override;

protected:
    Vec2 _start;
    Vec2 _delta;
};

} // namespace engine
