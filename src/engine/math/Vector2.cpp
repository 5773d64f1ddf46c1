/*
 * Length, blend and squared distance for plane vectors; length and distance both go through
 * sqrMagnitude, the blend through Mathf::Lerp per axis.
 */
#include "engine/math/Vector2.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return {Mathf::Lerp(a.x, b.x, t), Mathf::Lerp(a.y, b.y, t)};
}

float Vector2::SqrDistance(const Vector2& a, const Vector2& b) { return (b - a).sqrMagnitude(); }

}  // namespace engine
