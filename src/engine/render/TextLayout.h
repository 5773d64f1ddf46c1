#pragma once

#include <string_view>
#include <vector>

namespace engine {

class Font;

// Splits a text into the lines it is drawn as: at line breaks, and with wrap also at the last space
// that keeps a line within the width. A word wider than the width keeps a line of its own; nothing is
// shrunk.
class TextLayout {
public:
    struct Line {
        std::string_view text;
        float width = 0;
    };

    // `lines` is cleared and refilled, so a caller reusing it draws without allocating.
    static void BreakLines(std::string_view utf8, Font& font, float pixelSize, float maxWidth, bool wrap,
                           std::vector<Line>& lines);
};

}  // namespace engine
