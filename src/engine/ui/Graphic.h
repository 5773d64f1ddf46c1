#pragma once

#include <SDL.h>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class DrawList;

// Something a canvas draws in its object's rectangle; the base of Image and Text.
class Graphic : public Component {
public:
    // Alpha included; drawn multiplied by the state tint and by the alpha of every CanvasGroup above.
    Color color = Color::white();
    // Whether it can take a press from the EventSystem (and so block what lies below it).
    bool raycastTarget = true;
    // Reference units by which the area that takes a press reaches past the drawn rectangle, on the
    // left and right (x) and at the top and bottom (y): a small control keeps its look and is easy to hit.
    Vector2 raycastPadding;

    // Set by a Button on the same object for its pressed and disabled looks; white otherwise.
    const Color& stateTint() const { return stateTint_; }
    void setStateTint(const Color& tint) { stateTint_ = tint; }

    // The colour it is drawn with under CanvasGroups whose alphas multiply to `groupAlpha`.
    Color DrawColor(float groupAlpha) const;
    // `boxPx` is the object's rectangle in output pixels with the origin at the top left, as SDL has it;
    // `pixelsPerUnit` converts reference units of the content (font sizes) to pixels, scales included.
    virtual void Draw(DrawList& frame, const SDL_FRect& boxPx, float groupAlpha,
                      float pixelsPerUnit) const = 0;

private:
    Color stateTint_ = Color::white();
};

}  // namespace engine
