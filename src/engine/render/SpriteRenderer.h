#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite at its object's world position, rotation and scale. Overlapping renderers are drawn
// by sorting order, then by the creation order of their objects.
class SpriteRenderer : public Component {
public:
    const Sprite* sprite() const { return sprite_; }
    void setSprite(const Sprite* sprite) { sprite_ = sprite; }
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    bool flipX() const { return flipX_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    // World size at scale 1; a zero size means the sprite's own.
    const Vector2& size() const { return size_; }
    void setSize(const Vector2& size) { size_ = size; }

    // World size including the object's scale; zero without a sprite.
    Vector2 worldSize() const;

private:
    const Sprite* sprite_ = nullptr;
    Color color_ = Color::white();
    int sortingOrder_ = 0;
    bool flipX_ = false;
    Vector2 size_;
};

}  // namespace engine
