/*
 * Stores a box as centre and half size and derives its corners on demand; growing it goes through
 * the corners and back.
 */
#pragma once
// Axis-aligned box in world space (collider bounds, navmesh extents).
#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};  // half the size

    // A default box is a point at the origin, not empty: growing one keeps the origin inside.
    Bounds() = default;
    // Takes the full size: 4 on an axis is stored as extent 2.
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Needs lo <= hi on each axis; swapped corners give negative extents, and Contains then fails
    // for every point.
    void SetMinMax(const Vector3& lo, const Vector3& hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    /// Grows the box to hold `p`.
    void Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) { SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }
    bool Contains(const Vector3& p) const {
        return glm::all(glm::greaterThanEqual(p, min())) && glm::all(glm::lessThanEqual(p, max()));
    }
    // Boxes that only share a face still intersect, as the comparisons are inclusive.
    bool Intersects(const Bounds& b) const {
        return glm::all(glm::lessThanEqual(min(), b.max())) && glm::all(glm::greaterThanEqual(max(), b.min()));
    }
};

}  // namespace engine
