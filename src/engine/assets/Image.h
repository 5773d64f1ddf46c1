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
    // Puts the whole image straight into the renderer's texture bound at the time of the call (the
    // browser's rasters, into WebGL), with a pixel source's answers.
    using TextureUpload = std::function<Rows()>;
    // Whether asking the source now would get its last word (its pixels, or that there are none), found
    // out without hurrying pixels still to be made, as asking the source would.
    using ReadyCheck = std::function<bool()>;

    // A number no other image of the process has had. Unlike an address it is never reused when an
    // image is dropped and another made, so what is kept for an image (its texture) is never taken for
    // another's. A copy is another image: it gets a number of its own.
    class Serial {
    public:
        Serial() : value_(Next()) {}
        Serial(const Serial&) : Serial() {}
        Serial& operator=(const Serial&) {
            value_ = Next();
            return *this;
        }
        uint64_t value() const { return value_; }

    private:
        static uint64_t Next();
        uint64_t value_;
    };

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    // Pixels per pixel of the art's own size: art rasterised for the screen (in the browser) is larger
    // or smaller than its file says, and keeps its world size through this.
    float scale = 1;
    // For an image whose pixels live elsewhere until they are first drawn (the browser's rasters), the
    // one place that hands them over; `pixels` is then empty.
    PixelSource source{};
    // Beside a source, the faster way for a renderer that can bind its textures; the source serves the rest.
    TextureUpload upload{};
    // Beside a source, for work done ahead of need (no check: ask the source).
    ReadyCheck ready{};
    Serial serial{};

    // A PNG file's size, read from its header now, and its pixels as a source: decoded when a renderer
    // asks, at `scale` times the file's size (averaged down; the art keeps its world size through
    // `scale`), and let go once the last rows are handed over, so none stay beside their texture. Asked
    // again (a renderer that lost its textures), the file is read again. Nothing when the file is missing
    // or not a PNG, and always nothing in the browser.
    static std::optional<Image> OpenPng(const std::filesystem::path& file, float scale = 1);
    // A loud magenta and black checker that stands in for missing art.
    static Image Placeholder();
};

}  // namespace engine
