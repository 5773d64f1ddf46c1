#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// Decoding of the UTF-8 the game's texts are written in.
class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // The code point starting at `pos`, advancing `pos` past it. A malformed sequence gives the
    // replacement character and skips one byte, so a damaged text still shows the rest.
    static char32_t Next(std::string_view text, size_t& pos);
};

}  // namespace engine
