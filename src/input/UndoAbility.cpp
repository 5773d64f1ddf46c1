#include "input/UndoAbility.h"

#include <optional>
#include <vector>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/ChargeText.h"
#include "game/GameController.h"
#include "input/PlayerControl.h"
#include "persistence/PlayerInfo.h"
#include "persistence/SaveManager.h"
#include "presentation/SoundManager.h"
#include "services/AnalyticsManager.h"

namespace dice {

void UndoAbility::Undo() {
    SoundManager::PlaySound(Sound::Button);
    if (PlayerInfo::GetUndoUnlocked() != 1) {
        game_.RestartAbilityLocked();
        return;
    }
    if (PlayerInfo::GetUndoCount() < 1) {
        game_.StartRoutine(game_.TriggerUndoNoticeAnim());
        return;
    }
    // The continue's rebuild would put the undone drop's dice back beside the returned piece.
    if (game_.continueAfterLoss().IsUnderWay() || !UndoSaveUsable()) {
        engine::Log::Warning(kRefused);
        return;
    }
    if (AnalyticsManager::instance) AnalyticsManager::instance->LogPowerUp("Undo");
    const std::optional<std::vector<ScoreInfo>> scores = SaveManager::LoadScore(SaveType::UndoScore);
    game_.StartRoutine(Board::instance->UndoBoard());
    game_.StartRoutine(PlayerControl::instance->UndoPlayDice());
    game_.RestoreScore(scores->front().score);
    for (const auto& column : Board::instance->allTiles) {
        for (const auto& tile : column) {
            if (tile) tile->isMerging = false;
        }
    }
    SaveManager::ClearJson(SaveType::UndoScore);
    PlayerInfo::SetUndoCount(PlayerInfo::GetUndoCount() - 1);
    game_.UndoCountTxt->text = ChargeText(PlayerInfo::undoCount, PlayerInfo::GetUndoCount());
    // The spent charge is stored at once; the move it took back must be too.
    game_.SaveJsonResume();
}

bool UndoAbility::UndoSaveUsable() {
    // Empty slots return here, before a loader runs.
    if (!SaveManager::CheckJson() || !SaveManager::CheckJson(SaveType::UndoPlayDice) ||
        !SaveManager::CheckJson(SaveType::UndoScore)) {
        return false;
    }
    // Each loader reports its own damage, so stopping at the first keeps it to one line.
    if (!SaveManager::LoadPlayBoard(SaveType::UndoBoard)) return false;
    // The board and piece are loaded only to learn whether they can be read; the results are
    // discarded.
    if (!SaveManager::LoadPlayDice(SaveType::UndoPlayDice)) return false;
    const std::optional<std::vector<ScoreInfo>> scores = SaveManager::LoadScore(SaveType::UndoScore);
    if (!scores) return false;
    // A list can load properly and still have no entries, and Undo calls front() on it.
    if (scores->empty()) {
        engine::Log::Error(SaveManager::FileName(SaveType::UndoScore) +
                           " holds no snapshot: no score record");
        return false;
    }
    return true;
}

}  // namespace dice
