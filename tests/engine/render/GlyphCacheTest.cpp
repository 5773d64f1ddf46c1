#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/render/Font.h"
#include "engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A font of its own, with an atlas as small as a test wants.
Font OwnFont(int atlasSide) {
    const auto bytes = AssetPaths::ReadText("fonts/DejaVuSans.ttf");
    EXPECT_TRUE(bytes.has_value());
    return Font(bytes.value_or(""), atlasSide);
}

std::vector<uint8_t> Coverage(const Font& font, const Font::Glyph& glyph) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < glyph.height; ++y) {
        const uint8_t* row = font.atlas().At(glyph.atlasX, glyph.atlasY + y);
        pixels.insert(pixels.end(), row, row + glyph.width);
    }
    return pixels;
}

std::vector<rendertest::Rgba> Pixels(rendertest::SoftwareTarget& target) {
    std::vector<rendertest::Rgba> pixels;
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) pixels.push_back(target.Pixel(x, y));
    }
    return pixels;
}

std::vector<rendertest::Rgba> Draw(rendertest::SoftwareTarget& target, std::string_view text,
                                   float pixelSize) {
    target.renderer().Clear({0, 0, 0, 1});
    target.renderer().DrawText(text, {0, 0, static_cast<float>(target.width()), 0}, pixelSize, Color::white(),
                               HorizontalAlign::Left, VerticalAlign::Top, false, false);
    return Pixels(target);
}

TEST(GlyphCacheTest, BakedSizesAreFewAndNeverBelowTheSizeDrawn) {
    struct Case {
        float pixelSize;
        int baked;
    };
    const Case cases[] = {{0.2f, 1},   {1, 1},   {9.5f, 10},  {20.004f, 20}, {32, 32},
                          {32.5f, 35}, {40, 42}, {41.9f, 42}, {42.1f, 46},   {300, Font::kLargestBakedSize}};
    for (const Case& c : cases) EXPECT_EQ(Font::BakedSize(c.pixelSize), c.baked) << c.pixelSize;

    std::set<int> sizes;
    const float step = std::exp2(1.0f / Font::kStepsPerOctave);
    for (float size = 1; size <= Font::kLargestBakedSize; size += 0.25f) {
        const int baked = Font::BakedSize(size);
        sizes.insert(baked);
        EXPECT_GE(baked + 0.01f, size);
        // Drawn at most one step smaller than baked, so glyphs keep their crispness.
        EXPECT_LE(baked, std::max(std::ceil(size), size * step + 1)) << size;
    }
    EXPECT_LE(sizes.size(), Font::kWholeSizesUpTo + 3u * Font::kStepsPerOctave);
}

TEST(GlyphCacheTest, AGlyphIsRasterisedOncePerBakedSize) {
    Font font = OwnFont(512);
    const Font::Glyph* first = font.Bake(U'A', 42);
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->width, 0);
    EXPECT_EQ(font.Bake(U'A', 42), first);
    EXPECT_EQ(font.atlas().placed().size(), 1u);
    // Another size is another glyph; a space has no ink and takes no room.
    EXPECT_NE(font.Bake(U'A', 46), first);
    EXPECT_EQ(font.Bake(U' ', 42)->width, 0);
    EXPECT_EQ(font.atlas().placed().size(), 2u);
    // Missing characters are drawn as "?".
    EXPECT_EQ(font.Bake(U'\u4E00', 42), font.Bake(U'?', 42));
}

TEST(GlyphCacheTest, AFullAtlasStartsOverAndBakesTheSamePixelsAgain) {
    Font font = OwnFont(128);
    const std::vector<uint8_t> a = Coverage(font, *font.Bake(U'A', 40));
    size_t bakedBefore = 0;
    for (char letter : kAlphabet.substr(1)) {
        if (font.atlas().generation() > 0) break;
        bakedBefore = font.atlas().placed().size();
        font.Bake(static_cast<char32_t>(letter), 40);
    }
    ASSERT_EQ(font.atlas().generation(), 1u) << "a 128-pixel atlas holds a few 40-pixel letters";
    EXPECT_GT(bakedBefore, 4u);
    // The new generation holds only what was baked since, and baking the first letter again gives it
    // its own pixels, not whatever lay in its old place.
    EXPECT_EQ(font.atlas().placed().size(), 1u);
    const Font::Glyph* again = font.Bake(U'A', 40);
    EXPECT_EQ(Coverage(font, *again), a);
    EXPECT_EQ(font.atlas().placed().size(), 2u);

    // A glyph larger than the whole atlas draws nothing and leaves the atlas as it is.
    const Font::Glyph* huge = font.Bake(U'W', Font::kLargestBakedSize);
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->width, 0);
    EXPECT_EQ(font.atlas().generation(), 1u);
    EXPECT_GT(font.Advance(U'W', Font::kLargestBakedSize), 0);
}

TEST(GlyphTextureTest, EachGlyphComesOverOnceAndAMissingOneDrawsAsQuestionMark) {
    Font* font = Font::Get(false);
    ASSERT_NE(font, nullptr);
    rendertest::SoftwareTarget target(300, 60);
    const auto hello = Draw(target, "Hello", 40);
    // A new texture takes everything the atlas holds, each glyph once.
    EXPECT_EQ(target.renderer().glyphUploads(), font->atlas().placed().size());
    EXPECT_GE(target.renderer().glyphUploads(), 4u);
    const size_t uploads = target.renderer().glyphUploads();
    // A size with the same baked size, and the same text again, need nothing new.
    Draw(target, "Hello", 41);
    EXPECT_EQ(Draw(target, "Hello", 40), hello);
    EXPECT_EQ(target.renderer().glyphUploads(), uploads);
    Draw(target, "Help", 40);
    EXPECT_EQ(target.renderer().glyphUploads(), uploads + 1) << "only the p is new";

    EXPECT_EQ(Draw(target, "\xE4\xB8\x80", 40), Draw(target, "?", 40));
}

TEST(GlyphTextureTest, TextLooksTheSameAfterTheAtlasStartsOverEvenHalfWayThroughIt) {
    Font* font = Font::Get(false);
    ASSERT_NE(font, nullptr);
    rendertest::SoftwareTarget target(1400, 240);
    const auto before = Draw(target, "Score 120", 30);
    const size_t uploadsBefore = target.renderer().glyphUploads();
    // Ever larger alphabets until one of them fills the atlas on the way.
    const uint32_t generation = font->atlas().generation();
    float size = 60;
    std::vector<rendertest::Rgba> across;
    while (font->atlas().generation() == generation && size <= Font::kLargestBakedSize) {
        size *= 1.1f;
        across = Draw(target, kAlphabet, size);
    }
    ASSERT_EQ(font->atlas().generation(), generation + 1);
    // Drawn again from the glyphs now in the atlas: the same picture.
    EXPECT_EQ(Draw(target, kAlphabet, size), across);
    EXPECT_EQ(Draw(target, "Score 120", 30), before);
    EXPECT_GT(target.renderer().glyphUploads(), uploadsBefore);
}

}  // namespace
