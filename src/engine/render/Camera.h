#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class Scene;

// An orthographic view centred on its object's position (its rotation is ignored: the game's camera
// never turns). Screen points are pixels with the origin at the bottom left, as touches report them.
class Camera : public Component {
public:
    // Half the view height in world units.
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float size) { orthographicSize_ = size; }
    const Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color) { backgroundColor_ = color; }

    // Screen pixels per world unit at the current Screen size.
    float pixelsPerUnit() const;
    // z passes through unchanged both ways.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;

    // The first active and enabled camera of the running scene, or nullptr.
    static Camera* main();
    static Camera* FirstIn(const Scene& scene);

private:
    float orthographicSize_ = 5;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 1};
};

}  // namespace engine
