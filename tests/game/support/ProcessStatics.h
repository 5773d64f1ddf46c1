#pragma once

#include "game/GameController.h"
#include "persistence/PlayerInfo.h"
#include "services/AdManager.h"

namespace dice::testing {

// The game's statics survive scene reloads by design; a test that stands for a fresh process puts
// them back to their start values.
inline void ResetProcessStatics() {
    GameController::IsInputEnabled = InputGate{};
    PlayerInfo::mirrors() = PlayerMirrors{};
    AdManager::rewardType = AdManager::RewardType::Undo;
}

}  // namespace dice::testing
