/*
 * Scales the set size, or the sprite's own if both components are zero; negative scales keep their
 * sign.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

Vector2 SpriteRenderer::worldSize() const {
    if (sprite_ == nullptr) return {};
    const Vector2 base = (size_.x != 0 || size_.y != 0) ? size_ : sprite_->worldSize();
    const Vector3 scale = transform().lossyScale();
    return {base.x * scale.x, base.y * scale.y};
}

}  // namespace engine
