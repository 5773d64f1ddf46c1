#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

// A circular touch area on its object. Radius and offset are in the object's own units, so scaling the
// object (or any parent) scales the area; with unequal axes the larger one sets the radius.
class CircleCollider2D : public Component {
public:
    float radius = 0.5f;
    Vector2 offset;

    Vector2 worldCenter() const;
    // radius * max(|lossyScale.x|, |lossyScale.y|).
    float worldRadius() const;
    // Inside or exactly on the rim.
    bool OverlapPoint(Vector2 worldPoint) const;
};

}  // namespace engine
