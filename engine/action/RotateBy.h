#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Turns the target by an angle in degrees (positive clockwise) from its rotation when it starts.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    bool init(float duration, float deltaDegrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    // The turn by the opposite angle.
    RotateBy* reverse() const override;

protected:
    float _start = 0.0f;
    float _delta = 0.0f;
};

} // namespace engine
