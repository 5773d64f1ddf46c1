#pragma once

#include <string>

#include "engine/assets/Image.h"
#include "engine/math/Vector2.h"

namespace engine {

// A named view of an image. Sprites are made by the SpriteLibrary, which owns them and their images.
struct Sprite {
    std::string name;
    std::string id;
    const Image* image = nullptr;
    float pixelsPerUnit = 256;
    // The point of the image that sits on the object's position, (0, 0) bottom left, (1, 1) top right.
    Vector2 pivot{0.5f, 0.5f};

    // Size in world units at scale 1.
    Vector2 worldSize() const;
};

}  // namespace engine
