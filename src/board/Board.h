#pragma once

#include <array>
#include <optional>
#include <vector>

#include "board/GameHost.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "persistence/BoardGeometry.h"
#include "persistence/SaveType.h"
#include "persistence/TileInfo.h"

namespace dice {

class BackgroundTile;

// The grid of tiles and the merge queue. Match checks only push merges; the coordinator runs them one
// at a time, last pushed first, and hands each finished chain to the score.
class Board : public engine::Component {
public:
    static inline engine::Ref<Board> instance;

    static constexpr int width = kBoardSide;
    static constexpr int height = kBoardSide;
    // By column, then row: the one place a tile is looked up by its coordinates.
    std::vector<std::vector<engine::Ref<BackgroundTile>>> allTiles;
    engine::Ref<GameHost> gameController;
    engine::Template tilePrefab;
    int comboScore = 0;
    int comboCount = 0;
    engine::Vector3 comboPos;
    bool isMerging = false;
    std::vector<engine::Routine> mergeStack;
    // Dice handed to a tile that have not yet run their match check (the two dice of a pair settle
    // together, the first one's check running while the second still waits).
    int settlingDice = 0;

    // The four neighbours' offsets, in the order a match check compares them.
    static constexpr std::array<std::array<int, 2>, 4> kNeighbourSteps{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};

    // The tile at a column and row; nothing off the board.
    BackgroundTile* TileAt(int column, int row) const;
    // The tile whose centre a world point names to one decimal (as tile names are written): within a
    // twentieth of a unit of it on each axis. Nothing between tiles or off the board.
    BackgroundTile* TileAtPoint(engine::Vector3 point) const;
    // Each tile's name and level, column-major, as a board snapshot keeps them; nothing while a tile of
    // the grid is missing.
    std::optional<std::vector<TileInfo>> TileRecords() const;

    bool CheckDoubleSpot() const;
    int GetHighestTileLevel() const;
    float GetTileCoveredRatio() const;
    bool CheckLose() const;

    // How many dice the piece after a move has: a pair always on a board with six or fewer dice, a single
    // die more often the fuller the board. The release of a piece and the merge queue share the rule.
    int NextPieceDiceCount() const;
    void AddComboScore(int score, int level, engine::Vector3 pos);
    // The one place the end of a game is decided: the board is full and holds no group, no die is still
    // settling and no merge is queued or running. `from` is the tile whose check asked; the end routine
    // runs on it, and only once per game.
    void DecideEndOfGame(BackgroundTile& from);
    // The one place the next piece is asked for, after a drop and after a chain: once a game has started,
    // the board is not merging and the holder is empty. A drop that starts merges leaves the piece to the
    // chain's end.
    void RequestNextPiece();
    engine::Routine LateStart();
    engine::Routine CoroutineCoordinator();

    // Rebuild the board from a save slot; the flows start them on the game controller.
    engine::Routine UndoBoard();
    engine::Routine ResumeBoard();
    engine::Routine ContinueBoard();
    // From a restore's start until its dice stand on their tiles: the board is not yet what it will be.
    bool IsRestoring() const { return restoring_ > 0; }
    void SpawnDice(SaveType saveType);
    // A restored board is a settled state of its own: merges queued or running for the dice it replaces,
    // their chain's points and an unfinished opening must not act on it.
    void CancelPendingMerges();

protected:
    void Start() override;

private:
    void SetUpGrid();
    // Queues a merge for every tile holding three or more dice; tells whether any was queued.
    bool PushGroupMerges();
    void HandOverChain();
    engine::Routine RestoreBoard(SaveType slot);
    void ClearTiles();

    engine::RoutineHandle runningMerge_;
    // Counts cancellations, so the queue can tell that the merge it waited for was taken back.
    unsigned cancelledMerges_ = 0;
    // The restore's own pass of match checks decides the end once, after the last of them.
    bool holdEndDecision_ = false;
    int restoring_ = 0;
};

}  // namespace dice
