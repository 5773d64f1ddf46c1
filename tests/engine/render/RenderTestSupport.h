/*
 * Gives pixel tests images held in memory and a surface whose pixels can be read back. A test
 * draws through the Renderer2D that SoftwareTarget lends out, then compares Pixel with the colour
 * it expects. Colours are four bytes in red, green, blue, alpha order throughout, so plain
 * equality is enough.
 */
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/assets/Image.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Screen.h"

namespace rendertest {

using Rgba = std::array<uint8_t, 4>;

// A PNG file's pixels, decoded whole: the engine's images hand theirs only to a renderer.
inline std::optional<engine::Image> DecodedPng(const std::filesystem::path& file) {
    std::optional<engine::Image> image = engine::Image::OpenPng(file);
    if (!image || !image->source) return std::nullopt;
    image->pixels.resize(static_cast<size_t>(image->width) * image->height * 4);
    if (image->source(0, image->height, image->pixels.data()) != engine::Image::Rows::Copied)
        return std::nullopt;
    return image;
}

// Needs the pixels in the image itself, and x and y inside it. Rows count from the top: in an
// image 64 wide, (32, 8) is pixel 8 * 64 + 32 = 544, at byte 2176.
inline Rgba PixelAt(const engine::Image& image, int x, int y) {
    const uint8_t* p = &image.pixels[static_cast<size_t>(y * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

inline engine::Image SolidImage(int width, int height, Rgba colour = {255, 255, 255, 255}) {
    engine::Image image{width, height, {}};
    for (int i = 0; i < width * height; ++i)
        image.pixels.insert(image.pixels.end(), colour.begin(), colour.end());
    return image;
}

// An RGBA surface with SDL's software renderer on it, for drawing through Renderer2D directly.
class SoftwareTarget {
public:
    SoftwareTarget(int width, int height)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
          sdl_(SDL_CreateSoftwareRenderer(surface_)),
          renderer_(std::in_place, sdl_) {}
    ~SoftwareTarget() {
        // Its textures belong to the SDL renderer, so it goes first.
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    engine::Renderer2D& renderer() { return *renderer_; }

    Rgba Pixel(int x, int y) {
        // SDL may hold draw calls back in a batch; without the flush the surface could still lack
        // the latest ones.
        SDL_RenderFlush(sdl_);
        const auto* row =
            static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
        const uint8_t* p = row + static_cast<size_t>(x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }

private:
    // Members are built in this order, and each needs the one before: the SDL renderer its
    // surface, the Renderer2D its SDL renderer.
    SDL_Surface* surface_;
    SDL_Renderer* sdl_;
    std::optional<engine::Renderer2D> renderer_;
};

}  // namespace rendertest
