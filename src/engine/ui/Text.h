#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A label drawn in its rectangle. The size is in reference units and is rasterised at the canvas's
// pixel size, so text stays crisp on every screen.
class Text : public Graphic {
public:
    // Labels do not take presses unless asked to, so a caption never hides its button.
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 40;
    HorizontalAlign horizontalAlign = HorizontalAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    bool bold = false;
    bool wrap = false;
    // A rim of this width (reference units) around every glyph keeps the label readable over any
    // colour; 0 draws none.
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};

    void Draw(DrawList& frame, const SDL_FRect& boxPx, float groupAlpha, float pixelsPerUnit) const override;
};

}  // namespace engine
