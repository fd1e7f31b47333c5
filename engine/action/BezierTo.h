#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Types.h"

namespace engine {

// Moves the target along a cubic Bezier curve from where it is when the action starts, pulled by two
// control points, to the end point.
class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end);
    bool init(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierTo* clone() const override;
    // The curve's start is only known once it runs, so this is a plain copy.
    BezierTo* reverse() const override;

    // The point of the curve p0, p1, p2, p3 at t; exactly p0 at 0 and p3 at 1.
    static Vec2 pointAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t);

protected:
    Vec2 _start;
    Vec2 _control1;
    Vec2 _control2;
    Vec2 _end;
};

} // namespace engine
