/*
 * Builds rotations from an angle about z and composes, inverts, interpolates and applies them.
 * Both interpolations flip the target to the near side first, since q and -q are the same
 * rotation, and normalise their result. Rotate expects a unit quaternion, while Inverse divides by
 * the squared norm and so also accepts other lengths.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <numbers>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

Quaternion Scaled(const Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }

Quaternion Sum(const Quaternion& a, const Quaternion& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

// b or -b, whichever lies on a's side, so that interpolation takes the short way.
Quaternion NearSide(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Dot(a, b) < 0 ? Scaled(b, -1) : b;
}

Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

Quaternion Quaternion::Euler(float zDegrees) {
    // A quaternion stores half the turn: 90 degrees gives about (0, 0, 0.707, 0.707).
    const float half = zDegrees * kDegreesToRadians * 0.5f;
    return {0, 0, std::sin(half), std::cos(half)};
}

float Quaternion::Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    return Sum(Scaled(a, 1 - t), Scaled(NearSide(a, b), t)).normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    const Quaternion to = NearSide(a, b);
    // Rounding can carry the dot product of unit quaternions just past 1, where acos would return
    // NaN.
    const float cosAngle = Mathf::Clamp(Dot(a, to), -1, 1);
    // Nearly equal rotations: the sine below vanishes and the straight line is just as good.
    if (cosAngle > 0.9995f) return Lerp(a, to, t);
    const float angle = std::acos(cosAngle);
    const float sinAngle = std::sin(angle);
    const float fromWeight = std::sin((1 - t) * angle) / sinAngle;
    const float toWeight = std::sin(t * angle) / sinAngle;
    return Sum(Scaled(a, fromWeight), Scaled(to, toWeight)).normalized();
}

float Quaternion::eulerZ() const {
    // For a unit quaternion turning about z alone, the two arguments are the sine and cosine of
    // the full angle; -90 degrees is then wrapped to 270.
    const float radians = std::atan2(2 * (w * z + x * y), 1 - 2 * (y * y + z * z));
    float degrees = std::fmod(radians / kDegreesToRadians, 360.0f);
    if (degrees < 0) degrees += 360.0f;
    // A tiny negative angle plus 360 can round up to 360 itself.
    return degrees >= 360.0f ? 0.0f : degrees;
}

Vector3 Quaternion::Rotate(const Vector3& v) const {
    const Vector3 axis{x, y, z};
    // Two cross products give the same result as q * v * inverse(q) for a unit q, with fewer
    // multiplications.
    const Vector3 t = Cross(axis, v) * 2.0f;
    return v + t * w + Cross(axis, t);
}

Quaternion Quaternion::Inverse() const {
    const float sqrNorm = Dot(*this, *this);
    // A zero quaternion has no inverse; identity avoids dividing by zero.
    if (sqrNorm == 0) return identity();
    return {-x / sqrNorm, -y / sqrNorm, -z / sqrNorm, w / sqrNorm};
}

Quaternion Quaternion::normalized() const {
    const float norm = std::sqrt(Dot(*this, *this));
    if (norm == 0) return identity();
    return Scaled(*this, 1 / norm);
}

// The product applies p first and then q, which is why a world rotation is written parent * local.
Quaternion operator*(const Quaternion& q, const Quaternion& p) {
    return {q.w * p.x + q.x * p.w + q.y * p.z - q.z * p.y, q.w * p.y - q.x * p.z + q.y * p.w + q.z * p.x,
            q.w * p.z + q.x * p.y - q.y * p.x + q.z * p.w, q.w * p.w - q.x * p.x - q.y * p.y - q.z * p.z};
}

}  // namespace engine
