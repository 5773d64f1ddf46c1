#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

// The root of a screen-space user interface, authored at a portrait reference resolution. The canvas
// scales uniformly so the reference rectangle fits the screen; the spare room on the long side belongs
// to the canvas, so it is taller than the reference on narrow phones and wider on tablets, and
// anchored children follow its edges. A canvas inside another draws as part of the outer one.
class Canvas : public Component {
public:
    static constexpr Vector2 kReferenceResolution{1080, 1920};

    // Canvases draw by sorting order (higher on top), then in creation order.
    int sortingOrder = 0;

    // Screen pixels per reference unit at the current Screen size.
    static float scaleFactor();
    // The canvas in reference units: the screen divided by the scale factor.
    static Vector2 size();
};

}  // namespace engine
