#include "engine/render/Screenshot.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/log/Log.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

// The Screen size is the image's while a capture renders, and the platform's again afterwards.
class ScreenSizeScope {
public:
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

Image CopyPixels(const SDL_Surface& surface) {
    Image image{surface.w, surface.h, std::vector<uint8_t>(static_cast<size_t>(surface.w) * surface.h * 4)};
    const auto* source = static_cast<const uint8_t*>(surface.pixels);
    const size_t rowBytes = static_cast<size_t>(surface.w) * 4;
    for (int y = 0; y < surface.h; ++y) {
        std::memcpy(&image.pixels[y * rowBytes], source + static_cast<size_t>(y) * surface.pitch, rowBytes);
    }
    return image;
}

}  // namespace

std::optional<Image> Screenshot::Capture(Scene& scene, int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Could not render a screenshot of " + std::to_string(width) + "x" +
                   std::to_string(height));
        return std::nullopt;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdlRenderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    std::optional<Image> image;
    if (sdlRenderer != nullptr) {
        ScreenSizeScope size(width, height);
        {
            Renderer2D renderer(sdlRenderer);
            SceneRenderer sceneRenderer;
            sceneRenderer.Render(scene, renderer);
            // SDL batches drawing; the surface holds the frame only once the batch has run.
            SDL_RenderFlush(sdlRenderer);
        }
        image = CopyPixels(*surface);
        SDL_DestroyRenderer(sdlRenderer);
    } else {
        Log::Error(std::string("Could not render a screenshot: ") + SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return image;
}

bool Screenshot::RenderToPng(Scene& scene, int width, int height, const std::filesystem::path& file) {
    std::optional<Image> image = Capture(scene, width, height);
    if (!image) return false;
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (!stbi_write_png(file.string().c_str(), image->width, image->height, 4, image->pixels.data(),
                        image->width * 4)) {
        Log::Error("Could not write screenshot " + file.string());
        return false;
    }
    return true;
}

}  // namespace engine
