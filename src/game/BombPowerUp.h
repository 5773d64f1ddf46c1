#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace dice {

// The Bomb power-up as the game controller sees it; installed with the Undo power-up (UndoPowerUp.h).
class BombPowerUp {
public:
    virtual ~BombPowerUp() = default;

    // The Bomb button's click: enters or leaves the bomb phase.
    virtual void BombPhase() = 0;
    // Whether a picked die is being blown up.
    virtual bool IsDestroying() const = 0;
    // Blows up the picked `die`; runs on `picker`, the die's own pick handler, and ends with it.
    virtual engine::Routine DestroyDie(engine::Ref<engine::GameObject> die, engine::Component& picker) = 0;
};

}  // namespace dice
