// The scene settings reader: whatever the file holds, the scene gets values it can be built from.
#include <cmath>
#include <nlohmann/json.hpp>

#include "presentation/SceneSettings.h"
#include "support/Fuzz.h"

using dice::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dice::fuzz::QuietLog();
    // With exceptions turned off, broken text gives a discarded value and ends the run below.
    // Valid JSON of any shape goes on, even a bare number or an array.
    const auto json = nlohmann::ordered_json::parse(dice::fuzz::Text(data, size), nullptr, false);
    if (json.is_discarded()) return 0;
    const dice::SceneSettings settings = dice::SceneSettings::FromJson(json);
    Require(settings.levelRange.size() >= 5, "five draw thresholds");
    // Starting from 0 with a strict comparison refuses a first threshold of 0 as well as repeats:
    // 10, 20, 20 fails at the third.
    int previous = 0;
    for (int threshold : settings.levelRange) {
        Require(threshold > previous, "thresholds rise from above 0");
        previous = threshold;
    }
    Require(settings.scoreMark > 0, "a first goal above 0");
    Require(settings.boardWidth == 5 && settings.boardHeight == 5, "the board the game supports");
    Require(std::isfinite(settings.orthographicSize) && settings.orthographicSize > 0 &&
                settings.orthographicSize <= 100,
            "a view that shows the board");
    // Only the names are compared, so a file may change a default colour or add others, but none
    // may go missing.
    for (const auto& [name, color] : dice::SceneSettings::DefaultColors()) {
        Require(settings.colors.contains(name), "every colour the scene names is defined");
    }
    return 0;
}
