#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "persistence/SnapshotSource.h"

namespace dice {

// The game as the board sees it: the flags and goal counters it reads (the opening also writes
// isGameStarting), the piece's holder, and the few calls it makes upward; and the view the savers are
// handed. The game controller is the one host; the model layer never includes it.
class GameHost : public engine::Component, public SnapshotSource {
public:
    // The running game's host, set when it wakes.
    static inline engine::Ref<GameHost> current;

    bool isGameStarting = false;
    bool isMidGame = false;
    bool isGameStarted = false;
    int scoreMark = 0;
    int scoreMarkCount = 0;
    // The holder of the play dice ("PlayDiceHolder").
    engine::Ref<engine::GameObject> playDicePos;

    std::optional<std::vector<TileInfo>> BoardTiles() const final;
    std::optional<std::vector<DiceInfo>> PlayDice() const final;

    virtual bool IsGameEnded() const = 0;
    // `times` 1 asks for one die, 2 for a pair; nothing happens while a piece waits in the holder.
    virtual void SpawnPlayDice(int times) = 0;
    virtual engine::Routine addScore(int amount, int comboCount, engine::Vector3 pos) = 0;
    virtual engine::Routine EndGame() = 0;
    // The opening has handed out the first piece: the menu's buttons may now be pressed.
    virtual void OnOpeningDealt() = 0;
    virtual void OnMerge() = 0;
};

}  // namespace dice
