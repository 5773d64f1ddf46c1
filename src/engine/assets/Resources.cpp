#include "engine/assets/Resources.h"

#include <string>

#include "engine/assets/AssetPaths.h"
#include "engine/log/Log.h"

namespace engine {

std::optional<nlohmann::ordered_json> Resources::LoadJson(std::string_view name) {
    const std::string relative = std::string(name) + ".json";
    std::optional<std::string> text = AssetPaths::ReadText(relative);
    if (!text) return std::nullopt;
    try {
        return nlohmann::ordered_json::parse(*text);
    } catch (const nlohmann::json::parse_error& error) {
        Log::Error("Could not parse asset " + relative + ": " + error.what());
        return std::nullopt;
    }
}

}  // namespace engine
