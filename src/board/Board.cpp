#include "board/Board.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/BackgroundTile.h"
#include "board/Dice.h"
#include "engine/math/Mathf.h"
#include "engine/random/Random.h"
#include "persistence/SaveManager.h"
#include "persistence/ScoreLimit.h"

namespace dice {
namespace {

// One decimal of a coordinate shows an integer within this distance of it.
constexpr float kPointTolerance = 0.05f;

}  // namespace

void Board::Start() {
    comboScore = 0;
    comboCount = 0;
    comboPos = engine::Vector3::zero();
    instance = this;
    gameController = GameHost::current;
    allTiles.assign(width, std::vector<engine::Ref<BackgroundTile>>(height));
    SetUpGrid();
    if (!gameController->isMidGame) StartRoutine(LateStart());
    StartRoutine(CoroutineCoordinator());
}

void Board::SetUpGrid() {
    const bool reuseChildren = gameController->isMidGame;
    int k = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            engine::GameObject* tile = nullptr;
            if (reuseChildren) {
                if (engine::Transform* child = transform().GetChild(k++)) tile = &child->gameObject();
            } else {
                tile = scene().Instantiate(tilePrefab,
                                           engine::Vector3(static_cast<float>(x), static_cast<float>(y)),
                                           engine::Quaternion::identity());
                tile->transform().SetParent(&transform(), true);
                tile->setName(TileName(x, y));
            }
            BackgroundTile* square = tile ? tile->GetComponent<BackgroundTile>() : nullptr;
            if (square) {
                square->column = x;
                square->row = y;
            }
            allTiles[x][y] = square;
        }
    }
}

BackgroundTile* Board::TileAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) return nullptr;
    const auto x = static_cast<std::size_t>(column);
    const auto y = static_cast<std::size_t>(row);
    if (x >= allTiles.size() || y >= allTiles[x].size()) return nullptr;
    return allTiles[x][y].get();
}

BackgroundTile* Board::TileAtPoint(engine::Vector3 point) const {
    const int column = engine::Mathf::RoundToInt(point.x);
    const int row = engine::Mathf::RoundToInt(point.y);
    if (std::abs(point.x - static_cast<float>(column)) >= kPointTolerance ||
        std::abs(point.y - static_cast<float>(row)) >= kPointTolerance) {
        return nullptr;
    }
    return TileAt(column, row);
}

std::optional<std::vector<TileInfo>> Board::TileRecords() const {
    std::vector<TileInfo> tiles;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const BackgroundTile* tile = TileAt(x, y);
            if (!tile) return std::nullopt;
            tiles.push_back({tile->gameObject().name(), tile->tileLevel});
        }
    }
    return tiles;
}

bool Board::CheckDoubleSpot() const {
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (allTiles[x][y]->isOccupied) continue;
            if (x < width - 1 && !allTiles[x + 1][y]->isOccupied) return true;
            if (y < height - 1 && !allTiles[x][y + 1]->isOccupied) return true;
        }
    }
    return false;
}

int Board::GetHighestTileLevel() const {
    int highest = 0;
    for (const auto& column : allTiles) {
        for (const auto& tile : column) {
            if (tile->tileLevel < 6 && tile->tileLevel > highest) highest = tile->tileLevel;
        }
    }
    return highest;
}

float Board::GetTileCoveredRatio() const {
    int occupied = 0;
    for (const auto& column : allTiles) {
        for (const auto& tile : column) occupied += tile->isOccupied ? 1 : 0;
    }
    return static_cast<float>(occupied) / static_cast<float>(kBoardTiles);
}

bool Board::CheckLose() const {
    for (const auto& column : allTiles) {
        for (const auto& tile : column) {
            if (tile->transform().childCount() > 2) return false;
        }
    }
    return true;
}

void Board::AddComboScore(int score, int level, engine::Vector3 pos) {
    comboScore = AddPoints(comboScore, score);
    gameController->OnMerge();
    const int earlierMerges = comboCount;
    comboCount = earlierMerges + 1;
    // No chain bonus before the first score goal has been reached.
    comboScore =
        AddPoints(comboScore, std::int64_t{3} * level * earlierMerges * gameController->scoreMarkCount);
    comboPos = pos;
}

bool Board::PushGroupMerges() {
    bool pushed = false;
    for (const auto& column : allTiles) {
        for (const auto& tile : column) {
            if (tile->transform().childCount() < 3) continue;
            mergeStack.push_back(tile->Merge());
            pushed = true;
        }
    }
    return pushed;
}

engine::Routine Board::LateStart() {
    gameController->isGameStarting = true;
    co_await engine::WaitForSecondsRealtime(0.1);
    // While the opening is settling, match checks only gather; the groups are queued below.
    for (const auto& column : allTiles) {
        for (const auto& tile : column) tile->MatchCheck();
    }
    if (!PushGroupMerges()) gameController->isGameStarting = false;
    co_await engine::WaitForSecondsRealtime(0.5);
    gameController->SpawnPlayDice(1);
    gameController->OnOpeningDealt();
}

engine::Routine Board::CoroutineCoordinator() {
    for (;;) {
        while (!mergeStack.empty()) {
            isMerging = true;
            co_await engine::EndOfFrame();
            if (mergeStack.empty()) break;
            engine::Routine merge = std::move(mergeStack.back());
            mergeStack.pop_back();
            const unsigned cancelled = cancelledMerges_;
            runningMerge_ = StartRoutine(std::move(merge));
            co_await runningMerge_;
            // A restore took the chain back: nothing of it is scored or followed by a piece.
            if (cancelled != cancelledMerges_) continue;
            if (mergeStack.empty() && !gameController->isGameStarting) HandOverChain();
            // The opening rescans until no group is left, and only then counts as settled.
            if (gameController->isGameStarting && mergeStack.empty() && !PushGroupMerges()) {
                gameController->isGameStarting = false;
                // A piece dropped while the opening still settled found the board merging and left the
                // next piece to this queue; without asking here the holder would stay empty for good.
                // Before any drop the opening routine itself hands out the first piece, a single die.
                if (gameController->isMidGame) RequestNextPiece();
            }
        }
        co_await engine::NextFrame();
    }
}

void Board::DecideEndOfGame(BackgroundTile& from) {
    if (holdEndDecision_ || settlingDice > 0 || isMerging || !mergeStack.empty()) return;
    GameHost& game = *gameController;
    if (game.IsGameEnded()) return;
    if (GetTileCoveredRatio() == 1.0f && CheckLose()) from.StartRoutine(game.EndGame());
}

void Board::CancelPendingMerges() {
    mergeStack.clear();
    if (runningMerge_.running()) {
        ++cancelledMerges_;
        StopRoutine(runningMerge_);
    }
    isMerging = false;
    for (const auto& column : allTiles) {
        for (const auto& tile : column) tile->isMerging = false;
    }
    comboScore = 0;
    comboCount = 0;
    comboPos = engine::Vector3::zero();
    // The opening's board is gone; nothing is left for its rescans to settle.
    gameController->isGameStarting = false;
}

void Board::HandOverChain() {
    GameHost& game = *gameController;
    StartRoutine(game.addScore(comboScore, comboCount, comboPos));
    RequestNextPiece();
    comboScore = 0;
    comboCount = 0;
    comboPos = engine::Vector3::zero();
}

int Board::NextPieceDiceCount() const {
    const float r = engine::Random::Range(0.0f, GetTileCoveredRatio() * 2.5f * 100.0f);
    return r > 65 ? 1 : 2;
}

void Board::RequestNextPiece() {
    GameHost& game = *gameController;
    const bool holderEmpty = !game.playDicePos || game.playDicePos->transform().childCount() == 0;
    if (holderEmpty && game.isGameStarted && !isMerging) game.SpawnPlayDice(NextPieceDiceCount());
}

engine::Routine Board::UndoBoard() { return RestoreBoard(SaveType::UndoBoard); }

engine::Routine Board::ResumeBoard() { return RestoreBoard(SaveType::ResumeBoard); }

engine::Routine Board::ContinueBoard() { return RestoreBoard(SaveType::ContinueBoard); }

engine::Routine Board::RestoreBoard(SaveType slot) {
    const std::optional<std::vector<TileInfo>> records = SaveManager::LoadPlayBoard(slot);
    // An unusable slot (already reported by the save layer) leaves the board as it is.
    if (!records) co_return;
    // The restore runs on the game controller and may be stopped at any wait, or outlive this board.
    struct Restoring {
        engine::Ref<Board> board;
        explicit Restoring(Board& b) : board(&b) { ++b.restoring_; }
        ~Restoring() {
            if (board) --board->restoring_;
        }
    } restoring(*this);
    CancelPendingMerges();
    ClearTiles();
    co_await engine::EndOfFrame();
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            allTiles[i][j]->tileLevel = (*records)[static_cast<std::size_t>(i * height + j)].tileLevel;
        }
    }
    co_await engine::EndOfFrame();
    SpawnDice(slot);
    // The piece was restored a frame ago; a snapshot without one (from an older build, or an undo slot
    // of no dice) must not leave the holder empty for good. Queued merges ask for it when their chain ends.
    if ((slot == SaveType::ResumeBoard || slot == SaveType::UndoBoard) && mergeStack.empty())
        RequestNextPiece();
}

void Board::ClearTiles() {
    for (const auto& column : allTiles) {
        for (const auto& tile : column) {
            tile->isOccupied = false;
            tile->tileLevel = 0;
            tile->finalTile = nullptr;
            for (engine::Transform* child : tile->transform().children())
                scene().Destroy(&child->gameObject());
        }
    }
}

void Board::SpawnDice(SaveType saveType) {
    // Checks of the replaced dice may have queued merges while the restore waited.
    CancelPendingMerges();
    for (const auto& column : allTiles) {
        for (const auto& tile : column) {
            if (tile->tileLevel <= 0) continue;
            tile->isOccupied = true;
            Dice::Make(tile->transform(), tile->tileLevel);
        }
    }
    // A save keeps only levels: the checks rebuild the gathered pairs and queue any complete group. An
    // early check cannot know the groups that later ones gather, so the end is decided after the last.
    holdEndDecision_ = true;
    for (const auto& column : allTiles) {
        for (const auto& tile : column) tile->MatchCheck();
    }
    holdEndDecision_ = false;
    if (!allTiles.empty() && !allTiles.back().empty()) DecideEndOfGame(*allTiles.back().back());
    if (saveType == SaveType::UndoBoard) SaveManager::ClearJson(SaveType::UndoBoard);
}

}  // namespace dice
