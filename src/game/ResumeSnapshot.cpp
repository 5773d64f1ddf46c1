#include "game/ResumeSnapshot.h"

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "engine/core/Transform.h"
#include "game/GameController.h"
#include "persistence/SaveManager.h"

namespace dice {

bool ResumeSnapshot::IsSettled(const GameController& game, const Board& board, bool gameEnded) {
    if (board.isMerging || !board.mergeStack.empty() || board.settlingDice > 0 || board.comboCount > 0) {
        return false;
    }
    for (const auto& column : board.allTiles) {
        for (const auto& tile : column) {
            if (!tile || tile->isMerging) return false;
        }
    }
    // Between a drop and the next piece the holder is empty; once the game is over it may stay so.
    return gameEnded || (game.playDicePos && game.playDicePos->transform().childCount() > 0);
}

void ResumeSnapshot::Save(const GameController& game, bool gameEnded) {
    const Board* board = Board::instance.get();
    if (!board || !IsSettled(game, *board, gameEnded)) return;
    SaveManager::SavePlayBoard(SaveType::ResumeBoard);
    SaveManager::SavePlayDice(SaveType::ResumeDice);
    SaveManager::WriteScore(SaveType::ResumeScore, game.GetLerpScore());
}

}  // namespace dice
