#pragma once

#include "engine/routine/Routine.h"

namespace dice {

class GameController;

// What every power-up button does first: its click, then the locked panel while the power-up is locked
// or the no-charges notice while it has none. True when the power-up may act. The charges are read only
// once the power-up is unlocked, so a press on a locked one never reports a missing count.
class PowerUpPress {
public:
    using Stored = int (*)();
    using Notice = engine::Routine (GameController::*)();

    static bool MayAct(GameController& game, Stored unlocked, Stored charges, Notice notice);
};

}  // namespace dice
