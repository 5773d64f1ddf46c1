#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A rotation, kept as a unit quaternion so that interpolating between two angles about the view axis
// takes the short way round (350 degrees to 10 degrees passes 0, not 180).
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // Counter-clockwise rotation about the view axis (z).
    static Quaternion Euler(float zDegrees);
    // Both take the short way and clamp the factor to [0, 1]; the result is normalised.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static float Dot(const Quaternion& a, const Quaternion& b);

    // Rotation about z in degrees, in [0, 360).
    float eulerZ() const;
    Vector3 Rotate(const Vector3& v) const;
    Quaternion Inverse() const;
    Quaternion normalized() const;
};

// q * p rotates by p first, then by q: a child's rotation p inside a parent's rotation q.
Quaternion operator*(const Quaternion& q, const Quaternion& p);
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace engine
