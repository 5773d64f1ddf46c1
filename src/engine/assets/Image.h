#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// Pixels in memory, four bytes per pixel (R, G, B, A), rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    // Nothing when the file is missing or not a readable image.
    static std::optional<Image> LoadPng(const std::filesystem::path& file);
    // A loud magenta and black checker that stands in for missing art.
    static Image Placeholder();
};

}  // namespace engine
