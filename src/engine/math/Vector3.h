/*
 * Float arithmetic on three-part vectors, with conversions from and to the plane vector. As in
 * Vector2, binary plus and minus work on a by-value copy through the compound operators.
 */
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// A position, scale or direction in world space; z only orders what overlaps.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z = 0) : x(x), y(y), z(z) {}
    // Explicit, so a plane vector never gains a z unnoticed; the caller has to ask for it, and z
    // is 0 unless given.
    constexpr explicit Vector3(const Vector2& v, float z = 0) : x(v.x), y(v.y), z(z) {}

    constexpr Vector2 xy() const { return {x, y}; }
    // Includes z: (1, 2, 2) gives 9. Where depth must not count, take xy() first, which would give
    // 5 here.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const;

    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    // The factor is clamped to [0, 1].
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static float SqrDistance(const Vector3& a, const Vector3& b);
};

constexpr Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
constexpr Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
constexpr Vector3 operator-(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }
constexpr Vector3 operator/(const Vector3& v, float s) { return {v.x / s, v.y / s, v.z / s}; }
// Exact on all three axes, so points that differ only in z are unequal.
constexpr bool operator==(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace engine
