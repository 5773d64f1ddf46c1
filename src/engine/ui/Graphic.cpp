/*
 * Tint scales all four channels, group alpha only the last: alpha 1, tint 0.5 and group 0.5 give
 * 0.25.
 */
#include "engine/ui/Graphic.h"

namespace engine {

Color Graphic::DrawColor(float groupAlpha) const {
    return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b,
            color.a * stateTint_.a * groupAlpha};
}

}  // namespace engine
