#include "powerups/UndoAbility.h"

#include <optional>
#include <vector>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/ChargeText.h"
#include "game/GameController.h"
#include "game/ResumeSnapshot.h"
#include "persistence/PlayerInfo.h"
#include "persistence/SaveManager.h"
#include "piece/PlayerControl.h"
#include "powerups/PowerUpPress.h"
#include "services/AnalyticsManager.h"

namespace dice {

void UndoAbility::Undo() {
    if (!PowerUpPress::MayAct(game_, &PlayerInfo::GetUndoUnlocked, &PlayerInfo::GetUndoCount,
                              &GameController::TriggerUndoNoticeAnim)) {
        return;
    }
    // The continue's rebuild would put the undone drop's dice back beside the returned piece.
    const std::optional<Snapshot> undone =
        game_.continueAfterLoss().IsUnderWay() ? std::nullopt : LoadUndoSave();
    if (!undone) {
        engine::Log::Warning(kRefused);
        return;
    }
    if (AnalyticsManager::instance) AnalyticsManager::instance->LogPowerUp("Undo");
    game_.StartRoutine(Board::instance->UndoBoard());
    game_.StartRoutine(PlayerControl::instance->UndoPlayDice());
    game_.RestoreScore(undone->score);
    for (const auto& column : Board::instance->allTiles) {
        for (const auto& tile : column) {
            if (tile) tile->isMerging = false;
        }
    }
    SaveManager::ClearJson(SaveType::UndoScore);
    PlayerInfo::SetUndoCount(PlayerInfo::GetUndoCount() - 1);
    game_.UndoCountTxt->text = ChargeText(PlayerInfo::undoCount, PlayerInfo::GetUndoCount());
    // The restore takes frames; the move it brings back is the resume snapshot from this frame on, so the
    // spent charge is never stored without it.
    ResumeSnapshot::Write(undone->board, undone->piece, undone->score);
    game_.SaveJsonResume();
}

std::optional<UndoAbility::Snapshot> UndoAbility::LoadUndoSave() {
    if (!SaveManager::CheckJson() || !SaveManager::CheckJson(SaveType::UndoPlayDice) ||
        !SaveManager::CheckJson(SaveType::UndoScore)) {
        return std::nullopt;
    }
    // Each loader reports its own damage, so stopping at the first keeps it to one line.
    auto board = SaveManager::LoadPlayBoard(SaveType::UndoBoard);
    if (!board) return std::nullopt;
    auto piece = SaveManager::LoadPlayDice(SaveType::UndoPlayDice);
    if (!piece) return std::nullopt;
    const auto scores = SaveManager::LoadScore(SaveType::UndoScore);
    if (!scores) return std::nullopt;
    if (scores->empty()) {
        engine::Log::Error(SaveManager::FileName(SaveType::UndoScore) +
                           " holds no snapshot: no score record");
        return std::nullopt;
    }
    return Snapshot{std::move(*board), std::move(*piece), scores->front().score};
}

}  // namespace dice
