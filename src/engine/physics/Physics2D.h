#pragma once

#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class CircleCollider2D;

// Point queries against the colliders of the running scene (Scene::Current()). Only enabled colliders
// on objects that are active in the hierarchy take part; objects waiting for deferred destruction still
// do, as they are still in the scene.
class Physics2D {
public:
    // Of the colliders containing the point, the one created first; nullptr when none does (or when no
    // scene runs).
    static CircleCollider2D* OverlapPoint(Vector2 worldPoint);
    // Every collider containing the point, in creation order.
    static std::vector<CircleCollider2D*> OverlapPointAll(Vector2 worldPoint);
};

}  // namespace engine
