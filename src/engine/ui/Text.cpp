#include "engine/ui/Text.h"

namespace engine {

void Text::Draw(Renderer2D& renderer, const SDL_FRect& boxPx, float groupAlpha, float pixelsPerUnit) const {
    const Color tint = DrawColor(groupAlpha);
    const float pixelSize = fontSize * pixelsPerUnit;
    // Below a pixel the font would still bake its smallest size; a label scaled away shows nothing.
    if (text.empty() || tint.a <= 0 || pixelSize < 1) return;
    renderer.DrawText(text, boxPx, pixelSize, tint, horizontalAlign, verticalAlign, bold, wrap);
}

}  // namespace engine
