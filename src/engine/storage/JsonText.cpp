#include "engine/storage/JsonText.h"

namespace engine {

nlohmann::ordered_json JsonText::Parse(std::string_view text) {
    // What parse(text, nullptr, false) does, without the filtering builder that parse() keeps beside it
    // for callers with a callback, which the game never passes.
    nlohmann::ordered_json document;
    nlohmann::detail::json_sax_dom_parser<nlohmann::ordered_json> builder(document,
                                                                          /*allow_exceptions=*/false);
    if (!nlohmann::ordered_json::sax_parse(text, &builder)) return nlohmann::ordered_json::value_t::discarded;
    return document;
}

}  // namespace engine
