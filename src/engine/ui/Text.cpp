#include "engine/ui/Text.h"

#include <utility>

namespace engine {

void Text::Draw(DrawList& frame, const SDL_FRect& boxPx, float groupAlpha, float pixelsPerUnit) const {
    const Color tint = DrawColor(groupAlpha);
    const float pixelSize = fontSize * pixelsPerUnit;
    // Below a pixel the font would still bake its smallest size; a label scaled away shows nothing.
    if (text.empty() || tint.a <= 0 || pixelSize < 1) return;
    const float rim = outlineWidth * pixelsPerUnit;
    if (rim > 0) {
        const Color rimTint{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * tint.a};
        // Eight copies around the label, at the rim's distance, make a rim of even width.
        constexpr float kDiagonal = 0.7071f;
        const std::pair<float, float> directions[] = {{1, 0},
                                                      {-1, 0},
                                                      {0, 1},
                                                      {0, -1},
                                                      {kDiagonal, kDiagonal},
                                                      {kDiagonal, -kDiagonal},
                                                      {-kDiagonal, kDiagonal},
                                                      {-kDiagonal, -kDiagonal}};
        for (const auto& [dx, dy] : directions) {
            const SDL_FRect shifted{boxPx.x + dx * rim, boxPx.y + dy * rim, boxPx.w, boxPx.h};
            frame.DrawText(text, shifted, pixelSize, rimTint, horizontalAlign, verticalAlign, bold, wrap);
        }
    }
    frame.DrawText(text, boxPx, pixelSize, tint, horizontalAlign, verticalAlign, bold, wrap);
}

}  // namespace engine
