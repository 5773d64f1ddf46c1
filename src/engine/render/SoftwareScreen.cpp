#include "engine/render/SoftwareScreen.h"

#include <cstring>
#include <vector>

#include "engine/render/Renderer2D.h"

namespace engine {

SoftwareScreen::SoftwareScreen(int width, int height)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
      sdl_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
    if (sdl_ != nullptr) renderer_ = std::make_unique<Renderer2D>(sdl_);
}

SoftwareScreen::~SoftwareScreen() {
    // The textures belong to the SDL renderer: they go first.
    renderer_.reset();
    if (sdl_ != nullptr) SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
}

Image SoftwareScreen::Pixels() {
    // SDL batches drawing; the surface holds the frame only once the batch has run.
    SDL_RenderFlush(sdl_);
    const SDL_Surface& surface = *surface_;
    Image image{surface.w, surface.h, std::vector<uint8_t>(static_cast<size_t>(surface.w) * surface.h * 4)};
    const auto* source = static_cast<const uint8_t*>(surface.pixels);
    const size_t rowBytes = static_cast<size_t>(surface.w) * 4;
    for (int y = 0; y < surface.h; ++y) {
        std::memcpy(&image.pixels[y * rowBytes], source + static_cast<size_t>(y) * surface.pitch, rowBytes);
    }
    return image;
}

}  // namespace engine
