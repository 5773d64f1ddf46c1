#pragma once

#include "game/GameController.h"
#include "persistence/PlayerInfo.h"
#include "services/AdManager.h"

namespace dice::testing {

// The game's statics survive scene reloads by design; a test that stands for a fresh process puts
// them back to their start values.
inline void ResetProcessStatics() {
    GameController::IsInputEnabled = InputGate{};
    PlayerInfo::didPlayerRestart = false;
    PlayerInfo::currentDiceTheme = PlayerDiceTheme::Classic;
    PlayerInfo::currentBG = PlayerBG::Classic;
    PlayerInfo::highScore = 0;
    PlayerInfo::bombCount = 0;
    PlayerInfo::undoCount = 0;
    PlayerInfo::scoreMark = 0;
    PlayerInfo::scoreMarkCount = 0;
    PlayerInfo::muteSFX = 0;
    PlayerInfo::muteMusic = 0;
    AdManager::rewardType = AdManager::RewardType::Undo;
}

}  // namespace dice::testing
