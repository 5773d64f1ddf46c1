#pragma once

#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "persistence/BoardGeometry.h"

namespace dice {

// The values a designer tunes for the game scene, from the data file "scene_settings". A missing or
// malformed value keeps the default below, with one error line naming it.
struct SceneSettings {
    static constexpr const char* kResourceName = "scene_settings";

    // Cumulative draw thresholds of the play-dice levels 1 to 5: at least five, rising from above 0.
    std::vector<int> levelRange{10, 18, 24, 28, 31};
    // The first score goal of a game.
    int scoreMark = 100;
    // The only size the board supports; the file must say the same.
    int boardWidth = kBoardSide;
    int boardHeight = kBoardSide;
    // Half the view height in world units; narrow screens get 6 from the game controller instead.
    float orthographicSize = 5.6f;
    // The file's colours over the shipped palette.
    std::map<std::string, engine::Color, std::less<>> colors = DefaultColors();

    static std::map<std::string, engine::Color, std::less<>> DefaultColors();
    static SceneSettings Load();
    static SceneSettings FromJson(const nlohmann::ordered_json& settings);

    // White, with an error line, for a name the file does not define.
    engine::Color ColorOf(std::string_view name) const;
};

}  // namespace dice
