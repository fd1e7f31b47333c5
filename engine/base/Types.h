/*
 * Plain value types for geometry and colour, copied freely and owning nothing. Rect is built from
 * a Vec2 origin and a Size, and its edges are computed from them on demand. AffineTransform maps
 * points and rectangles, and transforms chain through concat.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison with no tolerance, so results of different arithmetic may differ in the
    // last bit; Size and Rect compare the same way.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const;
    float distance(const Vec2& o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

// Stores a corner and a size, not two corners. Nothing normalises a negative size: the max edge
// then lies below the min edge, and containsPoint finds no point inside.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMidY() const { return origin.y + size.height / 2; }
    // Edges are inside: a point on the border counts as contained.
    bool containsPoint(const Vec2& p) const;
    // Touching is enough: rectangles spanning x 0 to 10 and 10 to 20 intersect if their y ranges
    // meet.
    bool intersectsRect(const Rect& o) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    // A default-made colour is white, not black.
    std::uint8_t r = 255, g = 255, b = 255;
    static const Color3B WHITE;
    static const Color3B BLACK;
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct Color4B {
    // White and fully opaque by default.
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    static const Color4B WHITE;
    static const Color4B BLACK;
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// 2D affine transform, column-vector convention: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity, which is what makes IDENTITY's empty braces correct.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static const AffineTransform IDENTITY;
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this * other): applies other first, then this.
    AffineTransform concat(const AffineTransform& other) const;
    // Gives IDENTITY when the determinant is exactly 0, so a caller can't tell that case from a
    // real identity.
    AffineTransform inverted() const;
    // Gives the upright box around the transformed corners, which under rotation is larger than
    // the shape itself.
    Rect applyToRect(const Rect& r) const;
};

} // namespace engine
