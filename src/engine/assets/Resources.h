#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace engine {

// Data files loaded by name: "<name>" is <asset root>/<name>.json.
class Resources {
public:
    // Nothing when the file is missing or does not parse; either way the reason is logged.
    static std::optional<nlohmann::ordered_json> LoadJson(std::string_view name);
};

}  // namespace engine
