#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

// The one way the game reads JSON text: every caller goes through the same input type and the same
// document builder, so the library's lexer and parser are in the browser's download once.
class JsonText {
public:
    // Far deeper than anything the game writes (its saves nest two levels); a file nested deeper is
    // refused as it is read, before it is built: a few megabytes of "[[[[" would otherwise take hundreds.
    static constexpr std::size_t kMaxDepth = 64;

    // The document, or a discarded value (is_discarded()) when the text is not one whole JSON value or
    // nests deeper than kMaxDepth.
    static nlohmann::ordered_json Parse(std::string_view text);
};

}  // namespace engine
