/*
 * Pins down the conventions of the 2D maths types: the order in which transforms combine, what
 * inversion gives, and which points a rectangle counts as its own. Small helpers build the
 * matrices, and results are compared with a tolerance because they are floats.
 */
#include "engine/base/Types.h"

#include <cmath>

#include <gtest/gtest.h>

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

namespace {

AffineTransform translate(float x, float y) {
    return {1, 0, 0, 1, x, y};
}
AffineTransform scale(float sx, float sy) {
    return {sx, 0, 0, sy, 0, 0};
}
// A clockwise turn by 90 degrees in y-up space: (1, 0) goes to (0, -1).
AffineTransform clockwiseQuarterTurn() {
    return {0, -1, 1, 0, 0, 0};
}

void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(AffineTransform, ConcatAppliesTheArgumentFirst) {
    // The scale acts first: (1, 1) becomes (2, 3), then the shift gives (12, 3). In the swapped
    // order (11, 1) is scaled to (22, 3).
    const AffineTransform m = translate(10, 0).concat(scale(2, 3));
    expectNear(m.apply({1, 1}), {12, 3});
    const AffineTransform n = scale(2, 3).concat(translate(10, 0));
    expectNear(n.apply({1, 1}), {22, 3});
}

TEST(AffineTransform, InverseUndoesTheTransform) {
    const AffineTransform m = translate(5, -7).concat(clockwiseQuarterTurn()).concat(scale(2, 0.5f));
    const AffineTransform inverse = m.inverted();
    for (const Vec2& p : {Vec2(0, 0), Vec2(3, 4), Vec2(-20, 11)}) {
        expectNear(inverse.apply(m.apply(p)), p);
    }
    // A zero x scale cannot be undone, so only a finite result is required, not a particular one.
    const AffineTransform singular = scale(0, 1).inverted();
    EXPECT_TRUE(std::isfinite(singular.apply({1, 1}).x));
}

TEST(AffineTransform, ApplyToRectGivesTheBoxOfTheTurnedCorners) {
    const Rect box = clockwiseQuarterTurn().applyToRect(Rect(0, 0, 4, 2));
    EXPECT_NEAR(box.getMinX(), 0, 1e-5f);
    EXPECT_NEAR(box.getMaxX(), 2, 1e-5f);
    EXPECT_NEAR(box.getMinY(), -4, 1e-5f);
    EXPECT_NEAR(box.getMaxY(), 0, 1e-5f);
}

TEST(Rect, EdgesAreInside) {
    // Origin plus size puts the far corner at (40, 60).
    const Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint({10, 20}));
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_FALSE(r.containsPoint({40.01f, 30}));
    EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(41, 20, 5, 5)));
    EXPECT_FLOAT_EQ(Vec2(3, 4).length(), 5.0f);
}

} // namespace
