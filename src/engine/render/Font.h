#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/GlyphAtlas.h"

namespace engine {

// A TrueType face and the cache of its glyphs. A glyph is rasterised on first use at one of a few baked
// sizes, the nearest at or above the size drawn, and kept in the font's atlas, so text of any size (a
// growing one too) costs a few glyphs once rather than an atlas per size. Measures come from the face's
// own units, exact at every size, and the drawing places glyphs by the same measures.
class Font {
public:
    // Larger text is drawn scaled up from this size.
    static constexpr int kLargestBakedSize = 256;
    // Text up to this size is baked at whole pixels, where a step of one pixel is already a large share.
    static constexpr int kWholeSizesUpTo = 32;
    // Beyond, baked sizes grow by this share of an octave each.
    static constexpr int kStepsPerOctave = 8;
    static constexpr int kAtlasSide = 1024;

    // A glyph as baked: its box relative to the pen on the baseline (y down) and its place in the atlas,
    // in pixels of the baked size. A glyph without ink (a space) has no box.
    struct Glyph {
        int x0 = 0, y0 = 0, width = 0, height = 0;
        int atlasX = 0, atlasY = 0;
    };

    // DejaVu Sans from the asset folder, regular or bold; nullptr (logged once) when the file is missing.
    static Font* Get(bool bold);

    explicit Font(std::string fileBytes, int atlasSide = kAtlasSide);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool valid() const;
    // The size the glyphs of text of this pixel size are baked at (1 to kLargestBakedSize).
    static int BakedSize(float pixelSize);

    float Ascent(float pixelSize) const;
    float LineHeight(float pixelSize) const;
    // How far a character moves the pen; characters the face lacks measure as "?", or as nothing.
    float Advance(char32_t codePoint, float pixelSize);
    // Width of one line; a line break ends the measure.
    float MeasureWidth(std::string_view utf8, float pixelSize);

    // The glyph drawn for the character at a baked size, rasterised into the atlas on first use.
    // Characters the face lacks are drawn as "?", or not at all (nullptr). When the atlas has no room
    // left it starts over (a new generation) and holds only what is baked from then on.
    const Glyph* Bake(char32_t codePoint, int bakedSize);
    const GlyphAtlas& atlas() const { return atlas_; }

private:
    struct Face;
    // The face's glyph for a character, after the fallback; -1 for none.
    struct Code {
        int glyph = -1;
        float advance = 0;  // in font units
    };

    const Code& CodeFor(char32_t codePoint);
    Glyph Rasterise(int glyph, int bakedSize);

    std::unique_ptr<Face> face_;
    std::unordered_map<char32_t, Code> codes_;
    // Keyed by glyph and baked size; emptied whenever the atlas starts over.
    std::unordered_map<uint32_t, Glyph> baked_;
    GlyphAtlas atlas_;
};

}  // namespace engine
