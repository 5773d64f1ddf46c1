#include "engine/render/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>

// The atlas's packer, included first so that the font rasteriser takes it rather than its own copy.
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "engine/assets/AssetPaths.h"
#include "engine/log/Log.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {

uint32_t BakedKey(int glyph, int bakedSize) {
    return (static_cast<uint32_t>(glyph) << 9) | static_cast<uint32_t>(bakedSize);
}
static_assert(Font::kLargestBakedSize < (1 << 9));

}  // namespace

struct Font::Face {
    std::string bytes;
    stbtt_fontinfo info{};
    bool valid = false;
    // Pixels per font unit at a pixel size of 1, and the vertical metrics in font units.
    float unitScale = 0;
    int ascent = 0, descent = 0, lineGap = 0;
};

Font* Font::Get(bool bold) {
    static std::array<std::unique_ptr<Font>, 2> fonts;
    // A failed load is retried only once the asset root has moved, so a missing file is logged once.
    static std::array<std::optional<std::filesystem::path>, 2> failedRoots;
    const size_t slot = bold ? 1 : 0;
    if (fonts[slot] || failedRoots[slot] == AssetPaths::Root()) return fonts[slot].get();
    const std::string_view file = bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf";
    // ReadText logs a missing file.
    if (auto bytes = AssetPaths::ReadText(file)) {
        auto font = std::make_unique<Font>(std::move(*bytes));
        if (font->valid()) {
            fonts[slot] = std::move(font);
        } else {
            Log::Error("Unreadable font " + std::string(file));
        }
    }
    if (!fonts[slot]) failedRoots[slot] = AssetPaths::Root();
    return fonts[slot].get();
}

Font::Font(std::string fileBytes, int atlasSide) : face_(std::make_unique<Face>()), atlas_(atlasSide) {
    face_->bytes = std::move(fileBytes);
    const auto* data = reinterpret_cast<const unsigned char*>(face_->bytes.data());
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    face_->valid = offset >= 0 && stbtt_InitFont(&face_->info, data, offset) != 0;
    if (!face_->valid) return;
    stbtt_GetFontVMetrics(&face_->info, &face_->ascent, &face_->descent, &face_->lineGap);
    face_->unitScale = stbtt_ScaleForPixelHeight(&face_->info, 1);
}

Font::~Font() = default;

bool Font::valid() const { return face_->valid; }

int Font::BakedSize(float pixelSize) {
    // A hair over a size still counts as that size, so float noise does not pick the next one.
    const int whole = static_cast<int>(std::ceil(pixelSize - 0.01f));
    if (whole <= kWholeSizesUpTo) return std::max(whole, 1);
    // The sizes are whole pixels, each the step above the last rounded up: the step below the one the
    // ratio picks may round up far enough.
    const auto sizeAt = [](int step) {
        const float size = kWholeSizesUpTo * std::exp2(static_cast<float>(step) / kStepsPerOctave);
        return static_cast<int>(std::ceil(size - 0.01f));
    };
    int step = static_cast<int>(std::ceil(kStepsPerOctave * std::log2(pixelSize / kWholeSizesUpTo) - 0.01f));
    if (sizeAt(step - 1) >= whole) --step;
    return std::min(sizeAt(step), kLargestBakedSize);
}

float Font::Ascent(float pixelSize) const {
    return static_cast<float>(face_->ascent) * face_->unitScale * pixelSize;
}

float Font::LineHeight(float pixelSize) const {
    return static_cast<float>(face_->ascent - face_->descent + face_->lineGap) * face_->unitScale * pixelSize;
}

float Font::Advance(char32_t codePoint, float pixelSize) {
    return CodeFor(codePoint).advance * face_->unitScale * pixelSize;
}

float Font::MeasureWidth(std::string_view utf8, float pixelSize) {
    float width = 0;
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t code = Utf8::Next(utf8, pos);
        if (code == U'\n') break;
        width += Advance(code, pixelSize);
    }
    return width;
}

const Font::Code& Font::CodeFor(char32_t codePoint) {
    auto it = codes_.find(codePoint);
    if (it != codes_.end()) return it->second;
    Code code;
    const int glyph = face_->valid ? stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codePoint)) : 0;
    if (glyph > 0) {
        int advance = 0, leftBearing = 0;
        stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &leftBearing);
        code = {glyph, static_cast<float>(advance)};
    } else if (codePoint != U'?') {
        code = CodeFor(U'?');
    }
    return codes_.emplace(codePoint, code).first->second;
}

const Font::Glyph* Font::Bake(char32_t codePoint, int bakedSize) {
    const int glyph = CodeFor(codePoint).glyph;
    if (glyph < 0) return nullptr;
    bakedSize = std::clamp(bakedSize, 1, kLargestBakedSize);
    const uint32_t key = BakedKey(glyph, bakedSize);
    auto it = baked_.find(key);
    if (it == baked_.end()) it = baked_.emplace(key, Rasterise(glyph, bakedSize)).first;
    return &it->second;
}

Font::Glyph Font::Rasterise(int glyph, int bakedSize) {
    const float scale = face_->unitScale * static_cast<float>(bakedSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    Glyph baked{x0, y0, x1 - x0, y1 - y0, 0, 0};
    if (baked.width <= 0 || baked.height <= 0) return {};
    const uint32_t generation = atlas_.generation();
    const std::optional<GlyphAtlas::Region> region = atlas_.Place(baked.width, baked.height);
    // The glyphs baked before are gone with the atlas they were in; what is still drawn is baked again.
    if (atlas_.generation() != generation) baked_.clear();
    if (!region) return {};
    stbtt_MakeGlyphBitmap(&face_->info, atlas_.At(region->x, region->y), baked.width, baked.height,
                          atlas_.side(), scale, scale, glyph);
    baked.atlasX = region->x;
    baked.atlasY = region->y;
    return baked;
}

}  // namespace engine
