#include "game/ResumeSnapshot.h"

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "engine/core/Transform.h"
#include "game/GameController.h"
#include "persistence/SaveManager.h"

namespace dice {

bool ResumeSnapshot::IsSettled(const GameController& game, const Board& board) {
    if (game.isGameStarting || board.IsRestoring() || board.isMerging || !board.mergeStack.empty() ||
        board.settlingDice > 0 || board.comboCount > 0) {
        return false;
    }
    for (const auto& column : board.allTiles) {
        for (const auto& tile : column) {
            if (!tile || tile->isMerging) return false;
        }
    }
    // Between a drop and the next piece the holder is empty; once the game is over it may stay so.
    return game.IsGameEnded() || (game.playDicePos && game.playDicePos->transform().childCount() > 0);
}

void ResumeSnapshot::Request() {
    if (!pending_.running()) pending_ = game_.StartRoutine(WriteWhenSettled());
}

engine::Routine ResumeSnapshot::WriteWhenSettled() {
    do {
        co_await engine::EndOfFrame();
        // The piece dealt behind the main menu belongs to no game yet.
        if (!game_.isGameStarted) co_return;
    } while (!Board::instance || !IsSettled(game_, *Board::instance));
    SaveManager::SavePlayBoard(SaveType::ResumeBoard, game_);
    SaveManager::SavePlayDice(SaveType::ResumeDice, game_);
    SaveManager::WriteScore(SaveType::ResumeScore, game_.GetLerpScore());
}

void ResumeSnapshot::Write(const std::vector<TileInfo>& board, const std::vector<DiceInfo>& piece,
                           int score) {
    SaveManager::WritePlayBoard(SaveType::ResumeBoard, board);
    SaveManager::WritePlayDice(SaveType::ResumeDice, piece);
    SaveManager::WriteScore(SaveType::ResumeScore, score);
}

}  // namespace dice
