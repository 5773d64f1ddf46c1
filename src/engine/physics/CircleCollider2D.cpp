/*
 * Places a circle in the world from its object's transform at each call, keeping no cached result,
 * and tests points against it.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

Vector2 CircleCollider2D::worldCenter() const { return transform().TransformPoint(Vector3(offset)).xy(); }

float CircleCollider2D::worldRadius() const {
    const Vector3 scale = transform().lossyScale();
    // A mirrored object has a negative scale, hence fabs: radius 0.5 at scale (-2, 1) gives 1.
    return radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
}

bool CircleCollider2D::OverlapPoint(Vector2 worldPoint) const {
    const float r = worldRadius();
    return Vector2::SqrDistance(worldCenter(), worldPoint) <= r * r;
}

}  // namespace engine
