#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace dice {

// Keeps a UI object's pivot over a point of the world, so controls beside the holder stay beside it
// whatever the screen's shape and however the game controller sizes the camera.
class WorldAnchor : public engine::Component {
public:
    engine::Vector3 worldPoint;

protected:
    void Start() override { Follow(); }
    void Update() override { Follow(); }

private:
    void Follow();
};

}  // namespace dice
