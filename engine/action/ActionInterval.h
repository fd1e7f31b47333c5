#pragma once

#include "engine/action/Action.h"

namespace engine {

// Base of the actions that last a duration: elapsed time, clamped fraction, done at the end.
// Elapsed time is summed in double precision and the end is reached within kTimeTolerance, so
// twelve frames of 1/60 s always finish a 0.2 s action on the twelfth frame.
class ActionInterval : public FiniteTimeAction {
public:
    static constexpr double kTimeTolerance = 1e-6;

    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return static_cast<float>(_elapsed); }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    // a at t = 0 and b at t = 1, both exactly (a + (b - a) * t can miss b by a rounding step).
    static float lerp(float a, float b, float t) { return a * (1.0f - t) + b * t; }

    double _elapsed = 0.0;
    bool _firstTick = true; // not stepped since start: even a zero duration is not done yet
};

// Base of the actions that happen at once (duration 0): done after their first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    bool _done = false;
};

} // namespace engine
