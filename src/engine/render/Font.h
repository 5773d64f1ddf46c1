#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets/Image.h"

namespace engine {

// A TrueType face with glyph atlases baked per whole pixel size, so text stays crisp at any window
// size. Only a few sizes are kept; the one used longest ago is dropped first.
class Font {
public:
    static constexpr int kMaxAtlases = 8;

    // A glyph's quad relative to the pen on the baseline (y down) and its place in the atlas, in pixels.
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int atlasX0 = 0, atlasY0 = 0, atlasX1 = 0, atlasY1 = 0;
        float advance = 0;
    };

    struct Atlas {
        int pixelSize = 0;
        float ascent = 0;
        float lineHeight = 0;
        // White pixels whose alpha is the coverage, so a tint colours the text.
        Image image;
        std::unordered_map<char32_t, Glyph> glyphs;

        // Unknown characters fall back to "?", then to nothing.
        const Glyph* Find(char32_t codePoint) const;
    };

    // DejaVu Sans from the asset folder, regular or bold; nullptr (logged once) when the file is missing.
    static Font* Get(bool bold);

    explicit Font(std::string fileBytes);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool valid() const;
    // The atlas for the pixel size rounded to a whole pixel (at least 1).
    const Atlas& AtlasFor(float pixelSize);
    static int RoundedSize(float pixelSize);

    float LineHeight(float pixelSize);
    // Width of one line; a line break ends the measure.
    float MeasureWidth(std::string_view utf8, float pixelSize);

private:
    struct Face;
    Atlas Bake(int pixelSize) const;

    std::unique_ptr<Face> face_;
    // Most recently used first.
    std::list<Atlas> atlases_;
};

}  // namespace engine
