/*
 * Converts image pixels to world units: 512 pixels at 256 per unit give 2.
 */
#include "engine/render/Sprite.h"

namespace engine {

Vector2 Sprite::worldSize() const {
    if (image == nullptr || pixelsPerUnit <= 0) return {};
    return Vector2(static_cast<float>(image->width), static_cast<float>(image->height)) / pixelsPerUnit;
}

}  // namespace engine
