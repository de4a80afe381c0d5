#pragma once
// Vector, quaternion and colour types shared by the engine and the game, with the
// helpers game code reaches for (Euler angles in degrees, look rotations, clamps).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// RGBA colour with components in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
};

namespace math {

inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Right{1, 0, 0};

/// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last).
Quaternion Euler(float xDeg, float yDeg, float zDeg);
inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
/// Euler angles in degrees (each in 0..360) of a rotation, inverse of Euler().
Vector3 EulerAngles(const Quaternion& q);
/// Rotation whose forward (+Z) points along `forward` with `up` as the up hint.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up);
/// Rotation of `angleDeg` degrees about `axis`.
Quaternion AngleAxis(float angleDeg, const Vector3& axis);
/// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
/// Unsigned angle in degrees between two vectors (0 when either is zero).
float Angle(const Vector3& a, const Vector3& b);
/// Signed angle in degrees from `from` to `to` about `axis`.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
/// Moves `current` towards `target` by at most `maxDelta`.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
/// Rotates towards `to` by at most `maxDegrees`.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
/// Normalised copy, or zero for a (near) zero vector.
Vector3 Normalized(const Vector3& v);
float Magnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
float Clamp01(float v);
float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float Repeat(float t, float length);
float PingPong(float t, float length);
bool Approximately(float a, float b);
/// Smooth 2D gradient noise in [0, 1], 0.5 at whole-number points; the same pattern in
/// every run (shakes, flickers).
float PerlinNoise(float x, float y);

}  // namespace math
}  // namespace engine
