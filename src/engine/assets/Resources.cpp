/*
 * Turns a name into parsed JSON, so "levels" reads levels.json under the asset root. ReadText logs
 * a missing file itself, which leaves only the parse failure to be logged here.
 */
#include "engine/assets/Resources.h"

#include <string>

#include "engine/assets/AssetPaths.h"
#include "engine/log/Log.h"
#include "engine/storage/JsonText.h"

namespace engine {

std::optional<nlohmann::ordered_json> Resources::LoadJson(std::string_view name) {
    const std::string relative = std::string(name) + ".json";
    std::optional<std::string> text = AssetPaths::ReadText(relative);
    if (!text) return std::nullopt;
    nlohmann::ordered_json parsed = JsonText::Parse(*text);
    if (parsed.is_discarded()) {
        Log::Error("Could not parse asset " + relative + ": it is not valid JSON");
        return std::nullopt;
    }
    return parsed;
}

}  // namespace engine
