#pragma once

#include <string>

#include "engine/math/Vector3.h"

namespace engine {

// Scalar helpers whose results the game depends on exactly (rounding, clamping, position names).
class Mathf {
public:
    static constexpr float Clamp(float value, float lo, float hi) {
        return value < lo ? lo : (value > hi ? hi : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    // The factor is clamped to [0, 1], and a factor of 1 gives b exactly, so an animation that ends on
    // its target really is there.
    static constexpr float Lerp(float a, float b, float t) {
        t = Clamp01(t);
        return t == 1 ? b : a + (b - a) * t;
    }
    // Nearest integer, halves to the even neighbour; values beyond the int range saturate, NaN gives 0.
    static int RoundToInt(float value);
    // Equal within a few float steps, relative to the larger magnitude.
    static bool Approximately(float a, float b);

    // "(x, y)" with one decimal each and a point as separator; anything that reads as negative zero
    // prints as "0.0", so a point just left of column 0 still names that column's tile.
    static std::string PositionText(float x, float y);
    static std::string PositionText(const Vector3& position);
};

}  // namespace engine
