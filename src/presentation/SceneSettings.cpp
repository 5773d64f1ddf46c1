#include "presentation/SceneSettings.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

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

// Far above any tuned value, and far enough below 32 bits that sums and scores built on them stay exact.
constexpr std::int64_t kLargestSetting = 100'000'000;

// An integer of the file in [lowest, kLargestSetting]; a larger one is out of range, not wrapped.
bool IsIntFrom(const Json& value, std::int64_t lowest) {
    // Parsed text holds every integer from 0 up as unsigned.
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        return number <= static_cast<std::uint64_t>(kLargestSetting) &&
               static_cast<std::int64_t>(number) >= lowest;
    }
    return value.is_number_integer() && value.get<std::int64_t>() >= lowest &&
           value.get<std::int64_t>() <= kLargestSetting;
}

// The spawn draw reads five cumulative thresholds; they must rise from above 0 so that every bucket
// is a real chance and no new die outranks the board.
bool IsLevelTable(const Json& value) {
    constexpr size_t kThresholds = 5;
    if (!value.is_array() || value.size() < kThresholds) return false;
    std::int64_t previous = 0;
    for (const Json& entry : value) {
        if (!IsIntFrom(entry, previous + 1)) return false;
        previous = entry.get<std::int64_t>();
    }
    return true;
}

// The board, its saves and its restores are five by five; a scene of another size cannot be built.
void ReadBoardSide(const Json& settings, const char* field, int& side) {
    const auto it = settings.find(field);
    if (it != settings.end() && it->is_number_integer() && it->get<std::int64_t>() == side) return;
    const std::string found = it == settings.end() ? "missing" : it->dump();
    Report(field, "is " + found + ", but the board is " + std::to_string(kBoardSide) + " by " +
                      std::to_string(kBoardSide) + "; using " + std::to_string(side));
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

// The shipped palette, so that a damaged file still leaves every label readable.
std::map<std::string, engine::Color, std::less<>> SceneSettings::DefaultColors() {
    const std::pair<const char*, const char*> palette[] = {
        {"camera", "#FFE9C4"},
        {"text", "#FFFFFF"},
        {"textDark", "#141A33"},
        {"textMuted", "#5F6785"},
        {"score", "#FFFFFF"},
        {"highScore", "#FFE27A"},
        {"combo", "#FFE27A"},
        {"panel", "#FFFFFF"},
        {"dim", "#141A33B3"},
        {"sliderFill", "#FFBF2E"},
        {"sliderBack", "#141A3340"},
        {"buttonText", "#FFFFFF"},
        {"disabled", "#9AA0B4"},
        {"marker", "#FFFFFFA6"},
        {"boardFrame", "#FFFFFF"},
        {"buttonRim.green", "#1C6B28"},
        {"buttonRim.orange", "#8A4300"},
        {"buttonRim.blue", "#154A94"},
        {"buttonRim.red", "#7E1520"},
        {"textDarkRim", "#FFFFFF"},
        {"ribbonRim", "#2C2185"},
        {"badgeText", "#141A33"},
    };
    std::map<std::string, engine::Color, std::less<>> colors;
    for (const auto& [name, hex] : palette) colors[name] = *engine::Color::FromHex(hex);
    return colors;
}

SceneSettings SceneSettings::Load() {
    // A missing or unreadable file has been reported by the loader.
    const auto settings = engine::Resources::LoadJson(kResourceName);
    return settings ? FromJson(*settings) : SceneSettings{};
}

SceneSettings SceneSettings::FromJson(const Json& settings) {
    SceneSettings result;
    if (!settings.is_object()) {
        Report("the file", "is not a JSON object; using the defaults");
        return result;
    }
    // Sizes in world units: the board is five wide, so a view beyond a hundred shows nothing of it.
    constexpr double kLargestView = 100;
    Read(settings, "levelRange", result.levelRange, IsLevelTable);
    Read(settings, "scoreMark", result.scoreMark, [](const Json& v) { return IsIntFrom(v, 1); });
    ReadBoardSide(settings, "boardWidth", result.boardWidth);
    ReadBoardSide(settings, "boardHeight", result.boardHeight);
    Read(settings, "orthographicSize", result.orthographicSize, [](const Json& v) {
        return v.is_number() && v.get<double>() > 0 && v.get<double>() <= kLargestView;
    });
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
