#pragma once

#include <optional>
#include <vector>

#include "persistence/DiceInfo.h"
#include "persistence/TileInfo.h"

namespace dice {

// The live game as the savers see it. The save layer sits below the board and the game, so whoever saves
// hands it this view instead of the save layer reaching up into the scene.
class SnapshotSource {
public:
    // The board's tiles, column-major; nothing while the board is not built.
    virtual std::optional<std::vector<TileInfo>> BoardTiles() const = 0;
    // One record per die of the piece in the holder, in child order; nothing without a holder.
    virtual std::optional<std::vector<DiceInfo>> PlayDice() const = 0;
    virtual int GetScore() const = 0;

protected:
    ~SnapshotSource() = default;
};

}  // namespace dice
