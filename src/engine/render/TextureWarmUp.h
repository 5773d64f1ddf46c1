#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/assets/Image.h"

namespace engine {

class Renderer2D;

// Makes the textures of the art loaded so far before it is first drawn, a little in each frame, so a
// panel or a die seen for the first time does not put its art into a texture in the frame that shows it
// (in the browser its raster would be made, and waited for, then). Art whose pixels are still being made
// is asked for one at a time and looked at again in a later round; art that failed is settled once.
class TextureWarmUp {
public:
    // One texture a frame: a large one alone fills a frame's share of spare time.
    static constexpr int kTexturesPerFrame = 1;
    // Art without a texture looked at per frame (for art still being made, each look is a call into the
    // page).
    static constexpr int kLooksPerFrame = 8;

    // Once a frame, after the frame is drawn. How many images it settled (a texture made, or found
    // impossible).
    int Step(Renderer2D& renderer);

private:
    std::vector<const Image*> images_;
    // Where the next frame goes on, so art not ready does not hold up the art behind it.
    size_t next_ = 0;
    // The serial number of the art whose pixels were asked for last, until it has its texture (or the
    // library dropped it).
    std::optional<uint64_t> hurried_;
};

}  // namespace engine
