/*
 * Rotation, vector and scalar helpers on top of glm, with a gradient noise function at the end.
 * Angles enter and leave in degrees and become radians only around the trigonometric calls. Euler
 * and EulerAngles share one axis order, so changing it in one means changing it in the other.
 * Normalized returns zero for a tiny vector, and LookRotation and AngleAxis test for that to fall
 * back to the identity rotation. The noise reads a shuffled table that is built once, on the first
 * call.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace engine::math {

Quaternion Euler(float xDeg, float yDeg, float zDeg) {
    // Z first, then X, then Y: yaw is outermost, so a yaw-only rotation turns about world up.
    Quaternion qx = glm::angleAxis(xDeg * Deg2Rad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(yDeg * Deg2Rad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(zDeg * Deg2Rad, Vector3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

static float Wrap360(float a) {
    // fmod keeps the sign of its input, so -90 stays -90 here and the next line turns it into 270.
    // A result within 1e-4 of a full turn becomes 0, so rounding noise around zero does not show
    // up as 359.9999.
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0;
    return a;
}

Vector3 EulerAngles(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    // Matrix of R = Ry * Rx * Rz; read the angles back from its elements.
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    float sinX = -m[2][1];
    // Rounding can leave the element slightly beyond 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Past about 89.2 degrees of pitch the cosine of x is close to zero. It scales both arguments
    // of each atan2 below, so yaw and roll could no longer be told apart.
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    // asin yields -90 to 90, so a pitch of -30 degrees is returned as 330.
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    Vector3 f = Normalized(forwardIn);
    if (glm::length(f) < 1e-6f) return Quaternion(1, 0, 0, 0);
    Vector3 up = upIn;
    // An up vector parallel to the view direction would make the cross product vanish. Looking
    // straight up, f = (0, 1, 0), the code switches to up = (0, 0, -1), which gives r = (1, 0, 0)
    // and u = (0, 0, -1).
    if (std::fabs(glm::dot(Normalized(up), f)) > 0.9999f) {
        up = std::fabs(f.y) < 0.9f ? Up : Vector3(0, 0, -1);
        if (std::fabs(glm::dot(up, f)) > 0.9999f) up = Right;
    }
    Vector3 r = glm::normalize(glm::cross(up, f));
    Vector3 u = glm::cross(f, r);
    // The columns are the images of the X, Y and Z axes, so local +Z ends up pointing along f.
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion AngleAxis(float angleDeg, const Vector3& axis) {
    Vector3 a = Normalized(axis);
    if (glm::length(a) < 1e-6f) return Quaternion(1, 0, 0, 0);
    return glm::angleAxis(angleDeg * Deg2Rad, a);
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped and the shorter
    // angle is measured. The cap at 1 keeps acos in its domain.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Differences below roughly 0.16 degrees count as zero, because acos is very sensitive to
    // rounding near 1. RotateTowards relies on this exact 0 to snap to its target.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
}

float Angle(const Vector3& a, const Vector3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-15f || lb < 1e-15f) return 0;
    float d = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(d) * Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    Vector3 c = glm::cross(from, to);
    // The angle is positive when the turn is counter-clockwise about the axis: from +X to +Y about
    // +Z gives 90, and about -Z gives -90. Parallel and opposite vectors have a zero cross product
    // and keep the positive sign.
    return glm::dot(axis, c) < 0 ? -a : a;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float dist = glm::length(d);
    // Returning the target itself avoids overshoot and ends the motion on the exact value. The
    // zero test guards the division below when maxDelta is negative.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The fraction of the arc to cover in this step: 90 degrees apart with a limit of 30 gives t =
    // 1/3.
    float t = std::min(1.0f, maxDegrees / angle);
    return glm::normalize(glm::slerp(from, to, t));
}

Vector3 Normalized(const Vector3& v) {
    float l = glm::length(v);
    // Unlike glm::normalize, a vector too short to have a dependable direction becomes zero
    // instead of huge or NaN components.
    return l > 1e-5f ? v / l : Vector3(0);
}
float Magnitude(const Vector3& v) { return glm::length(v); }
float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Unlike std::clamp, this stays defined when lo is greater than hi.
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// floor rounds down for negative t too, so Repeat(-1, 3) is -1 + 3 = 2. The clamp catches results
// that rounding pushes just outside the range.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
float PingPong(float t, float length) {
    // One full swing is twice the length: with length 3, t = 5 stays 5 and gives 3 - |5 - 3| = 1.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
bool Approximately(float a, float b) {
    // The tolerance is relative for large values and absolute for small ones: 1e-3 around 1000,
    // but never below 1e-6.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

namespace {

// A fixed shuffle of 0..255 (drawn once from a small linear congruential generator, so it
// is the same in every build), repeated to spare the wrap-around in the lookups.
struct Permutation {
    std::array<uint8_t, 512> p{};
    Permutation() {
        std::array<uint8_t, 256> base{};
        for (int i = 0; i < 256; ++i) base[size_t(i)] = uint8_t(i);
        uint32_t state = 0x2545F491u;
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u;
            // Fisher-Yates shuffle. The low bits of such a generator repeat with short periods, so
            // they are shifted out before the modulo.
            std::swap(base[size_t(i)], base[size_t((state >> 8) % uint32_t(i + 1))]);
        }
        for (int i = 0; i < 512; ++i) p[size_t(i)] = base[size_t(i & 255)];
    }
};

// Quintic ease whose first and second derivatives are zero at 0 and 1, so neighbouring noise cells
// join without visible creases.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Dot product of the offset with one of eight evenly spread unit gradients.
float Gradient(uint8_t hash, float x, float y) {
    static const float k = 0.70710678f;
    static const float g[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {k, k}, {-k, k}, {k, -k}, {-k, -k}};
    const float* d = g[hash & 7];
    return d[0] * x + d[1] * y;
}

}  // namespace

float PerlinNoise(float x, float y) {
    static const Permutation perm;
    const float fx = std::floor(x), fy = std::floor(y);
    // Masking wraps negative cells as well, so cell -1 becomes 255. The pattern therefore repeats
    // every 256 units on each axis.
    const int xi = int(int64_t(fx) & 255), yi = int(int64_t(fy) & 255);
    const float dx = x - fx, dy = y - fy;
    const auto& p = perm.p;
    // The largest index is 255 + 255 + 1 = 511, which is why the table holds 512 entries.
    const uint8_t aa = p[size_t(p[size_t(xi)] + yi)], ab = p[size_t(p[size_t(xi)] + yi + 1)];
    const uint8_t ba = p[size_t(p[size_t(xi + 1)] + yi)], bb = p[size_t(p[size_t(xi + 1)] + yi + 1)];
    const float u = Fade(dx), v = Fade(dy);
    const float bottom = Lerp(Gradient(aa, dx, dy), Gradient(ba, dx - 1, dy), u);
    const float top = Lerp(Gradient(ab, dx, dy - 1), Gradient(bb, dx - 1, dy - 1), u);
    // With unit gradients the 2D value stays within about +-0.71; scale it onto [0, 1].
    return Clamp01(0.5f + Lerp(bottom, top, v) * 0.70710678f);
}

}  // namespace engine::math
