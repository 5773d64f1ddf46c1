#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// One square page of glyph coverage, one byte per pixel, that glyphs are placed into as they are first
// drawn. A page that has no room left starts over empty; its generation counts the starts, so whoever
// copied regions out of it (a texture) knows to copy again.
class GlyphAtlas {
public:
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
    };

    explicit GlyphAtlas(int side);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    int side() const { return side_; }
    uint32_t generation() const { return generation_; }
    // Room for a glyph of the size, with an empty pixel on every side so that filtering never reaches a
    // neighbour. When the page has no room left it starts over empty (a new generation) rather than grow;
    // nothing only for a glyph larger than the whole page.
    std::optional<Region> Place(int width, int height);

    uint8_t* At(int x, int y) { return &coverage_[static_cast<size_t>(y) * side_ + x]; }
    const uint8_t* At(int x, int y) const { return &coverage_[static_cast<size_t>(y) * side_ + x]; }
    // What was placed since the page last started, in placing order, each with its empty border: what a
    // copy of the page made earlier in this generation still lacks is the tail of this list.
    const std::vector<Region>& placed() const { return placed_; }

private:
    struct Packer;

    std::optional<Region> TryPlace(int width, int height);
    void Reset();

    int side_;
    uint32_t generation_ = 0;
    std::vector<uint8_t> coverage_;
    std::vector<Region> placed_;
    std::unique_ptr<Packer> packer_;
};

}  // namespace engine
