#pragma once
// An axis-aligned rectangle: position of its lower-left corner and its size.
#include "engine/core/Math.h"

namespace engine {

class Reflector;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    static Rect MinMax(const Vector2& lo, const Vector2& hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// True when p lies inside or on the border.
    bool Contains(const Vector2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    /// Point at normalised coordinates (0,0 lower-left, 1,1 upper-right).
    Vector2 PointAt(const Vector2& n) const { return {x + width * n.x, y + height * n.y}; }
    bool operator==(const Rect&) const = default;

    void Reflect(Reflector& r);
};

}  // namespace engine
