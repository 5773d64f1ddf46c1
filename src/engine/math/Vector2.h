/*
 * Float arithmetic on plane vectors: the compound operators change the left side in place, and
 * binary plus and minus reuse them on a by-value copy.
 */
#pragma once

namespace engine {

// A point or direction in the plane of the board.
struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    // Spares the square root when lengths are only compared: (3, 4) gives 25, to be held against a
    // squared limit.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const;

    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }

    // The factor is clamped to [0, 1].
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static float SqrDistance(const Vector2& a, const Vector2& b);
};

constexpr Vector2 operator+(Vector2 a, const Vector2& b) { return a += b; }
constexpr Vector2 operator-(Vector2 a, const Vector2& b) { return a -= b; }
constexpr Vector2 operator-(const Vector2& v) { return {-v.x, -v.y}; }
constexpr Vector2 operator*(const Vector2& v, float s) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator*(float s, const Vector2& v) { return v * s; }
// The divisor must not be zero; nothing here checks it.
constexpr Vector2 operator/(const Vector2& v, float s) { return {v.x / s, v.y / s}; }
// Exact comparison, so two values that differ only by rounding count as unequal.
constexpr bool operator==(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

}  // namespace engine
