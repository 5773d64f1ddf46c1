#include "engine/storage/JsonText.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

// The document builder, stopped at the first object or array past the depth limit.
class DepthLimitedBuilder : public DomBuilder {
public:
    explicit DepthLimitedBuilder(Json& document) : DomBuilder(document, /*allow_exceptions=*/false) {}

    bool start_object(std::size_t size) { return Enter() && DomBuilder::start_object(size); }
    bool end_object() { return Leave() && DomBuilder::end_object(); }
    bool start_array(std::size_t size) { return Enter() && DomBuilder::start_array(size); }
    bool end_array() { return Leave() && DomBuilder::end_array(); }

private:
    bool Enter() { return ++depth_ <= JsonText::kMaxDepth; }
    bool Leave() {
        --depth_;
        return true;
    }

    std::size_t depth_ = 0;
};

}  // namespace

Json JsonText::Parse(std::string_view text) {
    // What parse(text, nullptr, false) does, without the filtering builder that parse() keeps beside it
    // for callers with a callback, which the game never passes.
    Json document;
    DepthLimitedBuilder builder(document);
    if (!Json::sax_parse(text, &builder)) return Json::value_t::discarded;
    return document;
}

}  // namespace engine
