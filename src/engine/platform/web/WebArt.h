#pragma once

#include <optional>
#include <string>

#include "engine/assets/Image.h"

namespace engine {

// In the browser the art ships as its SVG sources, and the page rasterises each at the canvas's own
// pixel size (so it is as sharp as the screen at any pixel ratio). The page keeps the pixels; the
// engine reads a raster's size when it loads the sprite and its pixels when it first draws it, after
// which the page lets them go. Art asked for before it is rasterised is drawn first; the page shows the
// game from the first frame that had all of its art.
class WebArt {
public:
    // Makes the sprite library take its art from the page.
    static void Use();
    // The raster of that file (relative to the asset root), without its pixels; nothing when the page
    // has no such art.
    static std::optional<Image> Find(const std::string& relativePath);
    // Tells the page after each frame whether it was drawn whole or lacked art still being made.
    static void FrameDrawn(bool whole);
};

}  // namespace engine
