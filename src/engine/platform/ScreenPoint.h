#pragma once

#include <optional>

#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

// Where an object is on the screen, in pixels from the bottom left like touches: a UI element's centre,
// or a world object's position through the main camera. Nothing for a world object without a camera.
std::optional<Vector2> ScreenPointOf(const GameObject& object);

}  // namespace engine
