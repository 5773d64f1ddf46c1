#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/BoardGeometry.h"
#include "persistence/DiceInfo.h"
#include "persistence/ScoreInfo.h"
#include "persistence/TileInfo.h"

namespace dice {

// The text of the save files and the checks that tell a whole snapshot from a damaged one. Pure
// functions, so the exact bytes can be tested without a scene.
class SaveFormat {
public:
    static constexpr int kMaxPlayDice = 2;
    static constexpr int kMaxLevel = 6;

    // "[", then each record after its separator, "," between records, "]".
    static std::string FormatBoard(const std::vector<TileInfo>& tiles);
    static std::string FormatPlayDice(const std::vector<DiceInfo>& dice);
    static std::string FormatScore(const ScoreInfo& score);

    // The records of a whole snapshot; for anything else nothing, with `damage` saying why.
    // Board: 25 tiles of level 0 to 6, named and ordered as the game writes them. Play piece: 0 to 2 dice of
    // level 1 to 6. Score: one record.
    static std::optional<std::vector<TileInfo>> ParseBoard(std::string_view text, std::string& damage);
    static std::optional<std::vector<DiceInfo>> ParsePlayDice(std::string_view text, std::string& damage);
    static std::optional<std::vector<ScoreInfo>> ParseScore(std::string_view text, std::string& damage);
};

}  // namespace dice
