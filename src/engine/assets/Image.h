#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

// Pixels in memory, four bytes per pixel (R, G, B, A), rows from the top.
struct Image {
    // What a pixel source answers for a strip of rows.
    enum class Rows { Copied, NotReady, Missing };
    // Fills `count` rows from `first` into `into` (RGBA, rows from the top). A count of 0 copies nothing
    // and only asks whether the pixels are there.
    using PixelSource = std::function<Rows(int first, int count, uint8_t* into)>;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    // Pixels per pixel of the art's own size: art rasterised for the screen (in the browser) is larger
    // or smaller than its file says, and keeps its world size through this.
    float scale = 1;
    // For an image whose pixels live elsewhere until they are first drawn (the browser's rasters), the
    // one place that hands them over; `pixels` is then empty.
    PixelSource source{};

    // Nothing when the file is missing or not a readable image, and always nothing in the browser.
    static std::optional<Image> LoadPng(const std::filesystem::path& file);
    // A loud magenta and black checker that stands in for missing art.
    static Image Placeholder();
};

}  // namespace engine
