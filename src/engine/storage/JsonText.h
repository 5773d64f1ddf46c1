#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

// The one way the game reads JSON text: every caller goes through the same input type and the same
// document builder, so the library's lexer and parser are in the browser's download once.
class JsonText {
public:
    // The document, or a discarded value (is_discarded()) when the text is not one whole JSON value.
    static nlohmann::ordered_json Parse(std::string_view text);
};

}  // namespace engine
