/*
 * Decides whether a press may act by reading two stored numbers through function pointers, so that
 * different power-ups can share the same checks.
 */
#include "powerups/PowerUpPress.h"

#include "game/GameController.h"
#include "presentation/SoundManager.h"

namespace dice {

bool PowerUpPress::MayAct(GameController& game, Stored unlocked, Stored charges, Notice notice) {
    SoundManager::PlaySound(Sound::Button);
    if (unlocked() != 1) {
        game.RestartAbilityLocked();
        return false;
    }
    if (charges() < 1) {
        game.StartRoutine((game.*notice)());
        return false;
    }
    return true;
}

}  // namespace dice
