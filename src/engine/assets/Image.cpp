#include "engine/assets/Image.h"

// The page's art is SVG that the browser rasterises (WebArt): the PNG decoder stays out of the download.
#ifndef __EMSCRIPTEN__
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#endif

namespace engine {

uint64_t Image::Serial::Next() {
    static uint64_t last = 0;
    return ++last;
}

std::optional<Image> Image::LoadPng([[maybe_unused]] const std::filesystem::path& file) {
#ifdef __EMSCRIPTEN__
    return std::nullopt;
#else
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (data == nullptr) return std::nullopt;
    Image image{width, height, {}};
    image.pixels.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return image;
#endif
}

Image Image::Placeholder() {
    constexpr int kSize = 64;
    constexpr int kCell = 8;
    Image image{kSize, kSize, std::vector<uint8_t>(kSize * kSize * 4)};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
            uint8_t* pixel = &image.pixels[static_cast<size_t>(y * kSize + x) * 4];
            pixel[0] = magenta ? 255 : 0;
            pixel[1] = 0;
            pixel[2] = magenta ? 255 : 0;
            pixel[3] = 255;
        }
    }
    return image;
}

}  // namespace engine
