/*
 * Derives scale and size from the current screen: 540x1200 pixels give a scale of min(0.5, 0.625)
 * = 0.5, so the canvas measures 1080x2400 units.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/render/Screen.h"

namespace engine {

float Canvas::scaleFactor() {
    return std::min(static_cast<float>(Screen::width()) / kReferenceResolution.x,
                    static_cast<float>(Screen::height()) / kReferenceResolution.y);
}

Vector2 Canvas::size() {
    const float scale = scaleFactor();
    return {static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale};
}

}  // namespace engine
