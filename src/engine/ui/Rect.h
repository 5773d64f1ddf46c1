#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle with the origin at its bottom left, as the engine's screen points have it.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside.
    constexpr bool Contains(Vector2 point) const {
        return point.x >= x && point.x <= xMax() && point.y >= y && point.y <= yMax();
    }
    constexpr Rect Scaled(float factor) const {
        return {x * factor, y * factor, width * factor, height * factor};
    }
    // Grown by `margin.x` on the left and right and `margin.y` at the top and bottom.
    constexpr Rect Padded(Vector2 margin) const {
        return {x - margin.x, y - margin.y, width + 2 * margin.x, height + 2 * margin.y};
    }
};

constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace engine
