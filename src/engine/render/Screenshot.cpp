/*
 * Renders one frame of a scene into memory and can store it as a PNG. Capture makes a software
 * screen, sets the Screen size to the image's for as long as it runs, records the scene into a
 * DrawList, plays that on the screen and copies the pixels out. RenderToPng adds the file writing
 * on top of Capture.
 */
#include "engine/render/Screenshot.h"

#include <SDL.h>

#include <string>
#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/log/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareScreen.h"

namespace engine {

namespace {

// The Screen size is the image's while a capture renders, and the platform's again afterwards.
class ScreenSizeScope {
public:
    // The old size is read in the initialisers, before the body overwrites it.
    ScreenSizeScope(int width, int height) : width_(Screen::width()), height_(Screen::height()) {
        Screen::SetSize(width, height);
    }
    ~ScreenSizeScope() { Screen::SetSize(width_, height_); }
    ScreenSizeScope(const ScreenSizeScope&) = delete;
    ScreenSizeScope& operator=(const ScreenSizeScope&) = delete;

private:
    int width_;
    int height_;
};

}  // namespace

std::optional<Image> Screenshot::Capture(Scene& scene, int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Could not render a screenshot of " + std::to_string(width) + "x" +
                   std::to_string(height));
        return std::nullopt;
    }
    SoftwareScreen screen(width, height);
    if (!screen.valid()) {
        Log::Error(std::string("Could not render a screenshot: ") + SDL_GetError());
        return std::nullopt;
    }
    // Set only after the early returns, and before Render, which reads the Screen size for the
    // frame and for flipping y.
    ScreenSizeScope size(width, height);
    DrawList frame;
    // A renderer of its own leaves the item list of any other untouched. The overlay is shared by
    // all renderers, so a registered one appears in the image too.
    SceneRenderer().Render(scene, frame);
    frame.DrawOn(screen.renderer());
    return screen.Pixels();
}

bool Screenshot::RenderToPng(Scene& scene, int width, int height, const std::filesystem::path& file) {
    std::optional<Image> image = Capture(scene, width, height);
    // Capture has already logged the reason.
    if (!image) return false;
    std::error_code error;
    // With an error code this does not throw; if the directory cannot be made, the write below
    // fails and is reported there.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    // Four bytes per pixel with no padding between rows: an image 100 wide has a stride of 400.
    if (!stbi_write_png(file.string().c_str(), image->width, image->height, 4, image->pixels.data(),
                        image->width * 4)) {
        Log::Error("Could not write screenshot " + file.string());
        return false;
    }
    return true;
}

}  // namespace engine
