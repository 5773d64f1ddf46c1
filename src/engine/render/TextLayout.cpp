/*
 * Splits text at line breaks and, if asked, wraps each paragraph greedily in one pass over its
 * code points. The resulting lines are views into the caller's text, which must outlive them.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/Font.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {

// Appends the lines of one paragraph (text without line breaks).
void BreakParagraph(std::string_view text, Font& font, float pixelSize, float maxWidth, bool wrap,
                    std::vector<TextLayout::Line>& lines) {
    size_t lineStart = 0;
    size_t lastSpace = std::string_view::npos;
    float width = 0;
    float widthBeforeSpace = 0;
    float spaceWidth = 0;
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        const char32_t code = Utf8::Next(text, pos);
        const float advance = font.Advance(code, pixelSize);
        if (code == U' ') {
            lastSpace = start;
            widthBeforeSpace = width;
            spaceWidth = advance;
        } else if (wrap && lastSpace != std::string_view::npos && width + advance > maxWidth) {
            lines.push_back({text.substr(lineStart, lastSpace - lineStart), widthBeforeSpace});
            lineStart = lastSpace + 1;
            // Carries over what follows the space: with advances of 1 and a maximum of 5, "abc
            // def" breaks at the e, storing "abc" with width 3 and keeping 5 - 3 - 1 = 1 for the
            // d.
            width -= widthBeforeSpace + spaceWidth;
            lastSpace = std::string_view::npos;
        }
        width += advance;
    }
    lines.push_back({text.substr(lineStart), width});
}

}  // namespace

void TextLayout::BreakLines(std::string_view utf8, Font& font, float pixelSize, float maxWidth, bool wrap,
                            std::vector<Line>& lines) {
    lines.clear();
    size_t start = 0;
    while (true) {
        const size_t end = utf8.find('\n', start);
        // For the last paragraph end is npos, and substr clamps the length to the rest. Empty text
        // therefore still gives one empty line.
        BreakParagraph(utf8.substr(start, end - start), font, pixelSize, maxWidth, wrap, lines);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

}  // namespace engine
