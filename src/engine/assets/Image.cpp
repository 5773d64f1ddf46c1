#include "engine/assets/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

// The page's art is SVG that the browser rasterises (WebArt): the PNG decoder stays out of the download.
#ifndef __EMSCRIPTEN__
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>
#endif

namespace engine {

uint64_t Image::Serial::Next() {
    static uint64_t last = 0;
    return ++last;
}

#ifndef __EMSCRIPTEN__
namespace {

// A PNG file's pixels between the first strip a renderer asks for and the last.
class PngSource {
public:
    PngSource(std::filesystem::path file, int width, int height)
        : file_(std::move(file)), width_(width), height_(height) {}

    Image::Rows Rows(int first, int count, uint8_t* into) {
        if (count == 0) return Image::Rows::Copied;
        if (pixels_.empty() && !Decode()) return Image::Rows::Missing;
        const size_t rowBytes = static_cast<size_t>(width_) * 4;
        std::memcpy(into, pixels_.data() + static_cast<size_t>(first) * rowBytes,
                    static_cast<size_t>(count) * rowBytes);
        if (first + count >= height_) std::vector<uint8_t>().swap(pixels_);
        return Image::Rows::Copied;
    }

private:
    // False when the file is gone or no longer a PNG.
    bool Decode() {
        int width = 0, height = 0, channels = 0;
        const std::unique_ptr<stbi_uc, void (*)(void*)> data(
            stbi_load(file_.string().c_str(), &width, &height, &channels, 4), &stbi_image_free);
        if (!data) return false;
        pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
        if (width == width_ && height == height_) {
            std::memcpy(pixels_.data(), data.get(), pixels_.size());
            return true;
        }
        // Each of our pixels is the mean of the file's pixels it covers, their colours weighted by their
        // alpha and mixed as they are stored, as the renderer's filtering and blending mix them.
        return stbir_resize_uint8_generic(data.get(), width, height, 0, pixels_.data(), width_, height_, 0, 4,
                                          3, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR,
                                          nullptr) != 0;
    }

    std::filesystem::path file_;
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};

}  // namespace
#endif

std::optional<Image> Image::OpenPng([[maybe_unused]] const std::filesystem::path& file,
                                    [[maybe_unused]] float scale) {
#ifdef __EMSCRIPTEN__
    return std::nullopt;
#else
    int width = 0, height = 0, channels = 0;
    if (!stbi_info(file.string().c_str(), &width, &height, &channels)) return std::nullopt;
    Image image;
    image.scale = scale;
    image.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    image.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    auto source = std::make_shared<PngSource>(file, image.width, image.height);
    image.source = [source](int first, int count, uint8_t* into) { return source->Rows(first, count, into); };
    return image;
#endif
}

Image Image::Placeholder() {
    constexpr int kSize = 64;
    constexpr int kCell = 8;
    Image image{kSize, kSize, std::vector<uint8_t>(kSize * kSize * 4)};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Cells are 8 pixels wide: pixel (0, 0) has cell sum 0 and is magenta, (8, 0) has sum
            // 1 and is black, (8, 8) has sum 2 and is magenta again.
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
