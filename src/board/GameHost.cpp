/*
 * Builds the savers' view of the game from live objects: tile records from the registered board,
 * dice levels from the holder's children.
 */
#include "board/GameHost.h"

#include "board/Board.h"
#include "board/Dice.h"
#include "engine/core/Transform.h"

namespace dice {

std::optional<std::vector<TileInfo>> GameHost::BoardTiles() const {
    if (!Board::instance) return std::nullopt;
    return Board::instance->TileRecords();
}

std::optional<std::vector<DiceInfo>> GameHost::PlayDice() const {
    // No holder gives nothing, while a holder without dice gives an empty list, so callers can
    // tell the two apart.
    if (!playDicePos) return std::nullopt;
    std::vector<DiceInfo> dice;
    for (engine::Transform* child : playDicePos->transform().children()) {
        if (const auto* die = child->gameObject().GetComponent<Dice>()) dice.push_back({die->level});
    }
    return dice;
}

}  // namespace dice
