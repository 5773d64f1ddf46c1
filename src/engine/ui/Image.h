#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// A sprite, or a plain rectangle of its colour, filling its rectangle. It lives in engine::ui because
// engine::Image already names the decoded pixels of a picture.
class Image : public Graphic {
public:
    // Null draws a plain rectangle of the colour.
    const Sprite* sprite = nullptr;
    // Fits the sprite inside the rectangle at its own aspect, centred, instead of stretching it.
    bool preserveAspect = false;
    // Share of the rectangle shown from the left edge (progress bars); clamped to [0, 1] when drawn.
    float fillAmount = 1;

    void Draw(DrawList& frame, const SDL_FRect& boxPx, float groupAlpha, float pixelsPerUnit) const override;

private:
    SDL_FRect SpriteBox(const SDL_FRect& boxPx) const;
};

}  // namespace engine::ui
