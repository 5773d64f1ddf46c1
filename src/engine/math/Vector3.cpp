/*
 * Length, blend and squared distance for vectors with a z; all three axes take part, so a
 * difference in z counts as well.
 */
#include "engine/math/Vector3.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return {Mathf::Lerp(a.x, b.x, t), Mathf::Lerp(a.y, b.y, t), Mathf::Lerp(a.z, b.z, t)};
}

float Vector3::SqrDistance(const Vector3& a, const Vector3& b) { return (b - a).sqrMagnitude(); }

}  // namespace engine
