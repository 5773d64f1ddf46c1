/*
 * Reads the web advertising settings from a JSON file and accepts them whole or not at all. Every
 * field is checked for presence and type before any is copied, so the caller gets a complete
 * configuration or nullopt.
 */
#include "services/WebAdConfig.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetPaths.h"
#include "engine/log/Log.h"
#include "engine/storage/JsonText.h"

namespace dice {

std::optional<WebAdConfig> WebAdConfig::Read(const std::string& path) {
    const std::optional<std::string> text = engine::AssetPaths::ReadFile(path);
    if (!text) {
        engine::Log::Error("No advertising configuration " + path +
                           "; the game's own advertisements are shown");
        return std::nullopt;
    }
    // The game's one JSON type: a second would bring the library's code into the page twice.
    const nlohmann::ordered_json json = engine::JsonText::Parse(*text);
    // The contains test comes first because operator[] on a const JSON value must not be given a
    // missing key.
    const auto isString = [&json](const char* key) { return json.contains(key) && json[key].is_string(); };
    // The checks run from the outside in: parsed, an object, then the fields. A testMode of "true"
    // in quotes is a string and rejects the file.
    if (json.is_discarded() || !json.is_object() || !isString("rewardedAdUnitId") ||
        !isString("interstitialAdUnitId") || !json.contains("testMode") || !json["testMode"].is_boolean()) {
        engine::Log::Error("Damaged advertising configuration " + path +
                           "; the game's own advertisements are shown");
        return std::nullopt;
    }
    WebAdConfig config;
    config.settings.rewardedAdUnitId = json["rewardedAdUnitId"].get<std::string>();
    config.settings.interstitialAdUnitId = json["interstitialAdUnitId"].get<std::string>();
    config.testMode = json["testMode"].get<bool>();
    return config;
}

}  // namespace dice
