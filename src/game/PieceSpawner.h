#pragma once

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"

namespace dice {

class GameController;

// Hands out the play dice: draws their levels from the board's highest die, builds them in the holder
// and flies them in; shows the markers of where a dragged piece would land.
class PieceSpawner {
public:
    explicit PieceSpawner(GameController& game) : game_(game) {}

    void SpawnPlayDice(int times);
    void PlaySpawnDiceAnim(engine::Ref<engine::GameObject> dice, int times);
    engine::Routine SpawnDiceAnim(engine::Ref<engine::GameObject> dice, engine::Vector3 position);
    void PlayPlacableDiceAnim(engine::Vector3 pos, int index);
    void StopPlacableDiceAnim();
    void SetHolderColliderEnabled(bool enabled);

private:
    engine::GameObject& Holder();
    // A die of the next piece, at the start of its fly-in; `level` 1 to 5, or nothing for the template's.
    engine::GameObject* CreatePieceDie(std::optional<int> level);
    std::optional<int> DrawDiceLevel(int highestLevel) const;

    GameController& game_;
};

}  // namespace dice
