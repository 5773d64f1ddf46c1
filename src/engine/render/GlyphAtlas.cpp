/*
 * Packs glyph rectangles into one square page through stb_rect_pack. A rectangle that does not fit
 * makes the page start over and is packed again, so regions handed out earlier hold until the
 * generation changes.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

namespace engine {

namespace {

// The empty pixels kept on each side of a glyph.
constexpr int kBorder = 1;

}  // namespace

// A skyline packer: glyphs of one text are mostly placed side by side along the bottom-most free edge.
struct GlyphAtlas::Packer {
    stbrp_context context{};
    std::vector<stbrp_node> nodes;
};

GlyphAtlas::GlyphAtlas(int side)
    : side_(std::max(side, 1)),
      coverage_(static_cast<size_t>(side_) * static_cast<size_t>(side_), 0),
      packer_(std::make_unique<Packer>()) {
    packer_->nodes.resize(static_cast<size_t>(side_));
    // One node per pixel of width lets the packer work at full horizontal precision. The context
    // keeps pointing into this array, so it must not be resized afterwards.
    stbrp_init_target(&packer_->context, side_, side_, packer_->nodes.data(), side_);
}

GlyphAtlas::~GlyphAtlas() = default;

std::optional<GlyphAtlas::Region> GlyphAtlas::Place(int width, int height) {
    // Checked before packing, so an oversized glyph cannot wipe the page for nothing.
    if (width + 2 * kBorder > side_ || height + 2 * kBorder > side_) return std::nullopt;
    std::optional<Region> region = TryPlace(width, height);
    if (!region) {
        Reset();
        region = TryPlace(width, height);
    }
    return region;
}

std::optional<GlyphAtlas::Region> GlyphAtlas::TryPlace(int width, int height) {
    stbrp_rect rect{};
    rect.w = width + 2 * kBorder;
    rect.h = height + 2 * kBorder;
    if (!stbrp_pack_rects(&packer_->context, &rect, 1)) return std::nullopt;
    // A 10 by 12 glyph packed at (0, 0) is listed as 12 by 14 there, but returned as 10 by 12 at
    // (1, 1).
    placed_.push_back({rect.x, rect.y, rect.w, rect.h});
    return Region{rect.x + kBorder, rect.y + kBorder, width, height};
}

void GlyphAtlas::Reset() {
    std::fill(coverage_.begin(), coverage_.end(), uint8_t{0});
    placed_.clear();
    stbrp_init_target(&packer_->context, side_, side_, packer_->nodes.data(), side_);
    ++generation_;
}

}  // namespace engine
