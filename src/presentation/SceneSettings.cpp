#include "presentation/SceneSettings.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/log/Log.h"

namespace dice {

namespace {

using Json = nlohmann::ordered_json;

void Report(std::string_view field, std::string_view fault) {
    engine::Log::Error(std::string(SceneSettings::kResourceName) + ": " + std::string(field) + " " +
                       std::string(fault));
}

// Replaces `value` with the file's entry when it has the right kind; anything else is reported.
template <class T, class Accept>
void Read(const Json& settings, const char* field, T& value, Accept accepts) {
    const auto it = settings.find(field);
    if (it != settings.end() && accepts(*it)) {
        it->get_to(value);
    } else {
        Report(field, "is missing or malformed; using the default");
    }
}

// The spawn draw reads five cumulative thresholds; they must rise from above 0 so that every bucket
// is a real chance and no new die outranks the board.
bool IsLevelTable(const Json& value) {
    constexpr size_t kThresholds = 5;
    if (!value.is_array() || value.size() < kThresholds) return false;
    int previous = 0;
    for (const Json& entry : value) {
        if (!entry.is_number_integer() || entry.get<int>() <= previous) return false;
        previous = entry.get<int>();
    }
    return true;
}

void ReadColors(const Json& settings, std::map<std::string, engine::Color, std::less<>>& colors) {
    const auto it = settings.find("colors");
    if (it == settings.end() || !it->is_object()) {
        Report("colors", "is missing or malformed");
        return;
    }
    for (const auto& [name, value] : it->items()) {
        std::optional<engine::Color> color;
        if (value.is_string()) color = engine::Color::FromHex(value.get<std::string>());
        if (color) {
            colors[name] = *color;
        } else {
            Report("colors." + name, "is not a \"#RRGGBB\" colour");
        }
    }
}

}  // namespace

SceneSettings SceneSettings::Load() {
    const auto settings = engine::Resources::LoadJson(kResourceName);
    return FromJson(settings.value_or(Json()));
}

SceneSettings SceneSettings::FromJson(const Json& settings) {
    SceneSettings result;
    if (!settings.is_object()) {
        Report("the file", "is not a JSON object; using the defaults");
        return result;
    }
    const auto isInt = [](const Json& v) { return v.is_number_integer(); };
    const auto isPositiveInt = [](const Json& v) { return v.is_number_integer() && v.get<int>() > 0; };
    Read(settings, "levelRange", result.levelRange, IsLevelTable);
    Read(settings, "scoreMark", result.scoreMark, isInt);
    Read(settings, "boardWidth", result.boardWidth, isPositiveInt);
    Read(settings, "boardHeight", result.boardHeight, isPositiveInt);
    Read(settings, "orthographicSize", result.orthographicSize,
         [](const Json& v) { return v.is_number() && v.get<float>() > 0; });
    ReadColors(settings, result.colors);
    return result;
}

engine::Color SceneSettings::ColorOf(std::string_view name) const {
    const auto it = colors.find(name);
    if (it != colors.end()) return it->second;
    Report("colors." + std::string(name), "is not defined");
    return engine::Color::white();
}

}  // namespace dice
