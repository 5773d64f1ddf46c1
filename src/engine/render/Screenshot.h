#pragma once

#include <filesystem>
#include <optional>

#include "engine/assets/Image.h"

namespace engine {

class Scene;

// Renders a frame of a scene off screen through SDL's software renderer: no window, no display, no
// video subsystem. The Screen size is the image size while it renders and is restored afterwards.
class Screenshot {
public:
    static std::optional<Image> Capture(Scene& scene, int width, int height);
    // Logs an error and returns false when the frame cannot be rendered or the file cannot be written.
    static bool RenderToPng(Scene& scene, int width, int height, const std::filesystem::path& file);
};

}  // namespace engine
