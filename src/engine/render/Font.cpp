#include "engine/render/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "engine/assets/AssetPaths.h"
#include "engine/log/Log.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {

// Larger text is drawn scaled up from this size; atlases beyond it would outgrow a texture.
constexpr int kLargestBakedSize = 256;
constexpr int kLargestAtlasSide = 4096;

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Latin-1 and the punctuation and symbols texts are likely to use.
constexpr std::array kRanges{
    CodeRange{0x20, 0x7E},     CodeRange{0xA0, 0xFF},     CodeRange{0x2013, 0x2014},
    CodeRange{0x2018, 0x201D}, CodeRange{0x2022, 0x2022}, CodeRange{0x2026, 0x2026},
    CodeRange{0x20AC, 0x20AC}, CodeRange{0x2190, 0x2193}, CodeRange{0x2605, 0x2606},
};

int NextPowerOfTwo(int value) {
    int power = 1;
    while (power < value) power *= 2;
    return power;
}

// Rasterises every glyph of kRanges into `image` (white, coverage in alpha); the result holds their
// places in kRanges order.
std::vector<stbtt_packedchar> PackGlyphs(const std::string& fontBytes, int pixelSize, Image& image) {
    size_t glyphCount = 0;
    for (const CodeRange& r : kRanges) glyphCount += r.last - r.first + 1;
    std::vector<stbtt_packedchar> packed(glyphCount);
    std::vector<stbtt_pack_range> ranges;
    size_t next = 0;
    for (const CodeRange& r : kRanges) {
        stbtt_pack_range range{};
        range.font_size = static_cast<float>(pixelSize);
        range.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        range.num_chars = static_cast<int>(r.last - r.first + 1);
        range.chardata_for_range = &packed[next];
        next += static_cast<size_t>(range.num_chars);
        ranges.push_back(range);
    }

    // Start from a width that usually fits in a square and grow the height until everything packs.
    const int width = std::min(NextPowerOfTwo(pixelSize * 12), kLargestAtlasSide);
    std::vector<uint8_t> coverage;
    int height = width / 2;
    bool packedAll = false;
    while (!packedAll && height < kLargestAtlasSide) {
        height *= 2;
        coverage.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        stbtt_pack_context context;
        if (!stbtt_PackBegin(&context, coverage.data(), width, height, 0, 1, nullptr)) break;
        packedAll = stbtt_PackFontRanges(&context, reinterpret_cast<const unsigned char*>(fontBytes.data()),
                                         0, ranges.data(), static_cast<int>(ranges.size())) != 0;
        stbtt_PackEnd(&context);
    }

    image.width = width;
    image.height = height;
    image.pixels.assign(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i) image.pixels[i * 4 + 3] = coverage[i];
    return packed;
}

}  // namespace

struct Font::Face {
    std::string bytes;
    stbtt_fontinfo info{};
    bool valid = false;
};

const Font::Glyph* Font::Atlas::Find(char32_t codePoint) const {
    auto it = glyphs.find(codePoint);
    if (it == glyphs.end()) it = glyphs.find(U'?');
    return it == glyphs.end() ? nullptr : &it->second;
}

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

Font::Font(std::string fileBytes) : face_(std::make_unique<Face>()) {
    face_->bytes = std::move(fileBytes);
    const auto* data = reinterpret_cast<const unsigned char*>(face_->bytes.data());
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    face_->valid = offset >= 0 && stbtt_InitFont(&face_->info, data, offset) != 0;
}

Font::~Font() = default;

bool Font::valid() const { return face_->valid; }

int Font::RoundedSize(float pixelSize) {
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kLargestBakedSize);
}

const Font::Atlas& Font::AtlasFor(float pixelSize) {
    const int size = RoundedSize(pixelSize);
    auto it = std::find_if(atlases_.begin(), atlases_.end(),
                           [size](const Atlas& a) { return a.pixelSize == size; });
    if (it != atlases_.end()) {
        atlases_.splice(atlases_.begin(), atlases_, it);
    } else {
        atlases_.push_front(Bake(size));
        if (atlases_.size() > kMaxAtlases) atlases_.pop_back();
    }
    return atlases_.front();
}

float Font::LineHeight(float pixelSize) {
    const Atlas& atlas = AtlasFor(pixelSize);
    return atlas.lineHeight * pixelSize / static_cast<float>(atlas.pixelSize);
}

float Font::MeasureWidth(std::string_view utf8, float pixelSize) {
    const Atlas& atlas = AtlasFor(pixelSize);
    float width = 0;
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t code = Utf8::Next(utf8, pos);
        if (code == U'\n') break;
        if (const Glyph* glyph = atlas.Find(code)) width += glyph->advance;
    }
    return width * pixelSize / static_cast<float>(atlas.pixelSize);
}

Font::Atlas Font::Bake(int pixelSize) const {
    Atlas atlas;
    atlas.pixelSize = pixelSize;
    if (!face_->valid) return atlas;

    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForPixelHeight(&face_->info, static_cast<float>(pixelSize));
    atlas.ascent = static_cast<float>(ascent) * scale;
    atlas.lineHeight = static_cast<float>(ascent - descent + lineGap) * scale;

    const std::vector<stbtt_packedchar> packed = PackGlyphs(face_->bytes, pixelSize, atlas.image);
    size_t next = 0;
    for (const CodeRange& r : kRanges) {
        for (char32_t code = r.first; code <= r.last; ++code, ++next) {
            const stbtt_packedchar& c = packed[next];
            atlas.glyphs[code] = Glyph{c.xoff, c.yoff, c.xoff2, c.yoff2, c.x0, c.y0, c.x1, c.y1, c.xadvance};
        }
    }
    return atlas;
}

}  // namespace engine
