#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Reads the preference file's text key by key, so that one bad value or a torn end costs only what is
// bad: every top-level value that is a 32-bit integer or a string is kept; any other value (a real, a
// boolean, null, a nested object or array, a number beyond 32 bits) is dropped with its reason; at a
// point where the text stops being JSON the reading stops, and the value just before it counts as cut
// off. Deep nesting costs no stack.
class PreferenceSalvage {
public:
    struct Result {
        nlohmann::ordered_json values = nlohmann::ordered_json::object();
        // Key and why it was dropped, in file order.
        std::vector<std::pair<std::string, std::string>> dropped;
        // Why the text is not a whole store, or empty when it is one.
        std::string damage;
    };

    static Result Read(std::string_view text);
};

}  // namespace engine
