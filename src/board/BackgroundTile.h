#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace dice {

class Board;

// One square of the board. The dice on it are its children; after a match check gathers equal
// neighbours a tile may hold several dice that still sit at their own tiles' centres.
class BackgroundTile : public engine::Component {
public:
    int tileLevel = 0;
    bool isMerging = false;
    bool isOccupied = false;
    // The tile that took this tile's dice when a match check gathered them.
    engine::Ref<engine::GameObject> finalTile;
    engine::Ref<Board> board;
    // Where the tile sits on the board, given by the board when it makes the tile; -1 off a board.
    int column = -1;
    int row = -1;

    void UpdateTileColor();

    // Takes a die of the piece onto this tile; it settles and then runs the match check.
    void setDiceToTile(engine::Ref<engine::GameObject> die);
    void MatchCheck();
    void compareLevel(BackgroundTile& neighbour);
    // Made here, started by the board's merge queue.
    engine::Routine Merge();

protected:
    void Start() override;

private:
    void Initialize();
    engine::Routine moveDiceToTile(engine::Ref<engine::GameObject> die);
    // Moves every die of `source` onto this tile, keeping world positions.
    void TakeDiceOf(engine::GameObject& source);
    void FreeSourceTiles();
    void ReplaceMergedDie();
};

}  // namespace dice
