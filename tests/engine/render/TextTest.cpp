/*
 * Follows text from bytes to pixels: UTF-8 decoding, font measures and baked glyphs, line
 * breaking, and the ink that drawn text leaves. The drawing tests render into a software target
 * cleared to black and read pixels back, judging position and colour without stored reference
 * images. Position is read from the bounding box of the non-black pixels, with tolerances of a few
 * pixels. The layout, font and decoder tests call those parts directly, and widths are compared
 * with the font's own measures rather than with fixed numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Utf8.h"
#include "engine/ui/Text.h"

using namespace engine;
using rendertest::Rgba;

namespace {

constexpr Rgba kBlack{0, 0, 0, 255};

// Inclusive pixel bounds. They start inverted, with huge left and top and -1 for right and bottom,
// so the first ink pixel replaces all four; without ink, right stays -1 and any() is false.
struct InkBounds {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    bool any() const { return right >= 0; }
};

InkBounds FindInk(rendertest::SoftwareTarget& target) {
    InkBounds ink;
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            if (target.Pixel(x, y) == kBlack) continue;
            // Ink at (9, 3) and then at (5, 7) gives left 5, right 9, top 3 and bottom 7.
            ink = {std::min(ink.left, x), std::max(ink.right, x), std::min(ink.top, y),
                   std::max(ink.bottom, y)};
        }
    }
    return ink;
}

// A fresh 200 by 100 target per call keeps one draw's ink out of the next. The width narrows only
// the text box, not the target, so overflowing text still lands on pixels that can be measured.
InkBounds DrawAndFindInk(std::string_view text, HorizontalAlign h, VerticalAlign v, bool wrap,
                         float width = 200) {
    rendertest::SoftwareTarget target(200, 100);
    target.renderer().Clear({0, 0, 0, 1});
    target.renderer().DrawText(text, {0, 0, width, 100}, 20, Color::white(), h, v, false, wrap);
    return FindInk(target);
}

TEST(TextRenderTest, TextLeavesInkInsideItsBoxWhereItIsAligned) {
    const InkBounds topLeft = DrawAndFindInk("Score +12!", HorizontalAlign::Left, VerticalAlign::Top, false);
    // A blank draw has bottom -1, which would pass the check against 30, so the test stops here
    // when there is no ink.
    ASSERT_TRUE(topLeft.any());
    EXPECT_LT(topLeft.left, 4);
    EXPECT_LT(topLeft.bottom, 30);

    const InkBounds centred =
        DrawAndFindInk("Score +12!", HorizontalAlign::Center, VerticalAlign::Middle, false);
    ASSERT_TRUE(centred.any());
    // Ink from 60 to 140 has its centre at 100; dividing by 2.0 keeps a half pixel that integer
    // division would drop.
    EXPECT_NEAR((centred.left + centred.right) / 2.0, 100, 4);
    EXPECT_NEAR((centred.top + centred.bottom) / 2.0, 50, 6);

    const InkBounds bottomRight =
        DrawAndFindInk("Score +12!", HorizontalAlign::Right, VerticalAlign::Bottom, false);
    ASSERT_TRUE(bottomRight.any());
    EXPECT_GT(bottomRight.right, 195);
    EXPECT_GT(bottomRight.top, 70);
    // The same line, only moved.
    EXPECT_NEAR(bottomRight.right - bottomRight.left, topLeft.right - topLeft.left, 1);
}

TEST(TextRenderTest, BoldAndTintAreApplied) {
    rendertest::SoftwareTarget target(200, 60);
    target.renderer().Clear({0, 0, 0, 1});
    target.renderer().DrawText("Level", {0, 0, 200, 60}, 40, {1, 0, 0, 1}, HorizontalAlign::Left,
                               VerticalAlign::Top, true, false);
    int red = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Rgba p = target.Pixel(x, y);
            // Antialiased edges blend red with black, so green stays 0 on every pixel, covered or
            // not.
            EXPECT_EQ(p[1], 0);
            if (p[0] > 200) ++red;
        }
    }
    EXPECT_GT(red, 50);
}

// A rimmed label keeps its fill colour inside and lays the rim colour around every glyph.
TEST(TextRenderTest, AnOutlineRimsTheGlyphs) {
    // Width 0 is the control: the outline colour is set in both passes, so a rim may come only
    // from the width.
    for (const float width : {0.0f, 3.0f}) {
        SCOPED_TRACE(width);
        rendertest::SoftwareTarget target(200, 60);
        target.renderer().Clear({0, 0, 0, 1});
        Text label;
        label.text = "Amazing!";
        label.fontSize = 40;
        label.color = Color::white();
        label.outlineColor = {1, 0, 0, 1};
        label.outlineWidth = width;
        DrawList frame;
        // The label writes into the list and never sees the target; the pixels change only when
        // DrawOn passes the list to the renderer.
        label.Draw(frame, {0, 0, 200, 60}, 1, 1);
        frame.DrawOn(target.renderer());
        int fill = 0;
        int rim = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 200; ++x) {
                const Rgba p = target.Pixel(x, y);
                // White and red both have a high first channel, so green and blue tell them apart.
                // A blend such as (255, 128, 128) counts as neither.
                if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++fill;
                if (p[0] > 200 && p[1] < 50 && p[2] < 50) ++rim;
            }
        }
        EXPECT_GT(fill, 50);
        if (width > 0) {
            // The bound grows with the glyphs: 400 fill pixels need more than 200 of rim.
            EXPECT_GT(rim, fill / 2);
        } else {
            EXPECT_EQ(rim, 0);
        }
    }
}

TEST(TextRenderTest, WrappingOnSpacesAddsLinesBelow) {
    const InkBounds oneLine =
        DrawAndFindInk("tap to play now", HorizontalAlign::Left, VerticalAlign::Top, false, 60);
    const InkBounds wrapped =
        DrawAndFindInk("tap to play now", HorizontalAlign::Left, VerticalAlign::Top, true, 60);
    ASSERT_TRUE(oneLine.any() && wrapped.any());
    // Unwrapped text overflows the narrow box; wrapped text stays in it and grows downwards.
    EXPECT_GT(oneLine.right, 60);
    EXPECT_LE(wrapped.right, 62);
    EXPECT_GT(wrapped.bottom, oneLine.bottom + 20);
}

TEST(TextLayoutTest, BreaksAtLineBreaksAndWithWrapAtSpaces) {
    Font* font = Font::Get(false);
    ASSERT_NE(font, nullptr);
    const float px = 20;
    // Taking widths from the font keeps the cases independent of its metrics: one more than this
    // fits "Hello" but not "Hello world".
    const float helloWidth = font->MeasureWidth("Hello", px);
    struct Case {
        const char* text;
        float width;
        bool wrap;
        std::vector<std::string> lines;
    };
    // A break swallows its space or newline. Without wrap the width has no effect, a word wider
    // than the box stays whole, and empty text still gives one empty line.
    const Case cases[] = {
        {"Hello world", 1000, true, {"Hello world"}},
        {"Hello world", helloWidth + 1, true, {"Hello", "world"}},
        {"Hello world", helloWidth + 1, false, {"Hello world"}},
        {"a\nb", 1000, false, {"a", "b"}},
        {"Unbreakable", 5, true, {"Unbreakable"}},
        {"one two three four", helloWidth * 1.9f, true, {"one two", "three", "four"}},
        {"", 100, true, {""}},
    };
    // Shared by the cases on purpose or not, this vector must be refilled by BreakLines, since
    // lines left from the last case would fail the comparison.
    std::vector<TextLayout::Line> lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout::BreakLines(c.text, *font, px, c.width, c.wrap, lines);
        std::vector<std::string> texts;
        for (const auto& line : lines) {
            texts.emplace_back(line.text);
            // The stored width must cover just the line's own text, without the space dropped at
            // the break.
            EXPECT_NEAR(line.width, font->MeasureWidth(line.text, px), 1e-3f);
        }
        EXPECT_EQ(texts, c.lines);
    }
}

TEST(TextFontTest, MeasuresScaleWithSizeAndLatinGlyphsExist) {
    Font* font = Font::Get(false);
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->MeasureWidth("Best 120", 20), 0);
    EXPECT_NEAR(font->MeasureWidth("Best 120", 40), 2 * font->MeasureWidth("Best 120", 20), 2);
    // A line height of 12 at size 10 would predict 39.6 at size 33, within 1.5.
    EXPECT_NEAR(font->LineHeight(33), 33 * font->LineHeight(10) / 10, 1.5f);
    EXPECT_GT(Font::Get(true)->MeasureWidth("Best", 20), font->MeasureWidth("Best", 20));
    // A line break ends a measure.
    EXPECT_FLOAT_EQ(font->MeasureWidth("ab\ncdef", 20), font->MeasureWidth("ab", 20));

    const int size = Font::BakedSize(24);
    // Glyphs are compared by pointer: a supported character needs one of its own, while a
    // character the font lacks must give this very pointer, even after further bakes.
    const Font::Glyph* question = font->Bake(U'?', size);
    for (char32_t code : {U'+', U'!', U'é', U'Ü', U'ß', U'€', U'…'}) {
        const Font::Glyph* glyph = font->Bake(code, size);
        ASSERT_NE(glyph, nullptr);
        EXPECT_NE(glyph, question);
        EXPECT_GT(glyph->width, 0);
    }
    EXPECT_EQ(font->Bake(U'\u4E00', size), question);
    EXPECT_EQ(font->Advance(U'\u4E00', 24), font->Advance(U'?', 24));
}

TEST(TextUtf8Test, DecodesAndReplacesMalformedSequences) {
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    };
    // C3 A9 decodes as (0x03 << 6) | 0x29 = 0xE9. Malformed input gives one replacement per bad
    // byte, including overlong forms and surrogates. Literals are split before "a" because the hex
    // escape would otherwise take it as a digit.
    const Case cases[] = {
        {"+!", {U'+', U'!'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, U't', 0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x8E\xB2", {0x1F3B2}},
        {"\xFF"
         "a",
         {Utf8::kReplacement, U'a'}},
        {"\xC3", {Utf8::kReplacement}},
        {"\xC0\xAF", {Utf8::kReplacement, Utf8::kReplacement}},
        {"\xE2\x82"
         "a",
         {Utf8::kReplacement, Utf8::kReplacement, U'a'}},
        {"\xED\xA0\x80", {Utf8::kReplacement, Utf8::kReplacement, Utf8::kReplacement}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<char32_t> decoded;
        // The loop has no step of its own: it ends because Next moves pos forward, even on a bad
        // byte.
        for (size_t pos = 0; pos < c.text.size();) decoded.push_back(Utf8::Next(c.text, pos));
        EXPECT_EQ(decoded, c.expected);
    }
}

}  // namespace
