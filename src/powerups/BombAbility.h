#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "game/BombPowerUp.h"

namespace dice {

class GameController;

// The Bomb power-up: the Bomb button enters the bomb phase, in which every board die can be picked; the
// picked die is blown up and its tile emptied for one charge. The button pressed again leaves the phase
// for free.
class BombAbility : public BombPowerUp {
public:
    // The wobble's legs: the bomb turns toward each angle in turn, 0.05 s a leg.
    static constexpr float kWobbleDegrees[] = {-10, 10, 10, -10, 10, 10, -10, 10, 10, -10};
    static constexpr float kLegTime = 0.05f;
    static constexpr float kGrowTime = 0.2f;
    static constexpr engine::Vector3 kBombScale{1.5f, 1.5f, 0};

    explicit BombAbility(GameController& game) : game_(game) {}

    // The Bomb button's click; also called at the explosion to leave the phase.
    void BombPhase() override;
    // A second pick waits for the running destruction to end.
    bool IsDestroying() const override;

    // Runs on `picker`, the picked die's own DestroyableDice, and ends with it.
    engine::Routine DestroyDie(engine::Ref<engine::GameObject> die, engine::Component& picker) override;

private:
    void EnterBombPhase();
    void ExitBombPhase();
    // A die's tile becomes free; dice gathered onto it go back under the tiles they stand on.
    static void EmptyTileOf(const engine::GameObject& die);

    GameController& game_;
    engine::Ref<engine::Component> destroying_;
};

}  // namespace dice
