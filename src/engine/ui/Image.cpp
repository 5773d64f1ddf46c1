/*
 * Draws a tinted rectangle or sprite, cut on the right by the fill amount. Draw settles tint and
 * fill first, then asks SpriteBox where the sprite goes.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/DrawList.h"

namespace engine::ui {

void Image::Draw(DrawList& frame, const SDL_FRect& boxPx, float groupAlpha, float) const {
    const Color tint = DrawColor(groupAlpha);
    const float fill = Mathf::Clamp01(fillAmount);
    if (tint.a <= 0 || fill <= 0) return;
    if (!sprite) {
        frame.FillRect({boxPx.x, boxPx.y, boxPx.w * fill, boxPx.h}, tint);
        return;
    }
    const SDL_FRect box = SpriteBox(boxPx);
    // A partly filled sprite is cut, not squeezed: clip it to the filled share of its box.
    const bool clipped = fill < 1;
    if (clipped) {
        // Left and top round down and the bottom rounds up, so partly covered edge pixels stay;
        // the right edge rounds to nearest. With x 10.4, width 100 and fill 0.5, the clip spans 10
        // to 60.
        const int left = static_cast<int>(std::floor(box.x));
        const int top = static_cast<int>(std::floor(box.y));
        const SDL_Rect clip{left, top, static_cast<int>(std::lround(box.x + box.w * fill)) - left,
                            static_cast<int>(std::ceil(box.y + box.h)) - top};
        frame.SetClip(clip);
    }
    frame.DrawSprite(*sprite, {box.x + box.w * 0.5f, box.y + box.h * 0.5f}, {box.w, box.h}, 0, tint);
    if (clipped) frame.ClearClip();
}

// Needs a non-null sprite, which Draw has checked by then.
SDL_FRect Image::SpriteBox(const SDL_FRect& boxPx) const {
    if (!preserveAspect || !sprite->image || sprite->image->width <= 0 || sprite->image->height <= 0) {
        return boxPx;
    }
    const float width = static_cast<float>(sprite->image->width);
    const float height = static_cast<float>(sprite->image->height);
    // The smaller ratio fits both sides: a 200x100 picture in a 100x100 box becomes 100x50, 25
    // pixels down.
    const float scale = std::min(boxPx.w / width, boxPx.h / height);
    const float w = width * scale;
    const float h = height * scale;
    return {boxPx.x + (boxPx.w - w) * 0.5f, boxPx.y + (boxPx.h - h) * 0.5f, w, h};
}

}  // namespace engine::ui
