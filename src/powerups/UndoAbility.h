#pragma once

#include <optional>
#include <vector>

#include "game/UndoPowerUp.h"
#include "persistence/DiceInfo.h"
#include "persistence/TileInfo.h"

namespace dice {

class GameController;

// The Undo power-up: takes back the last successful drop (board, piece and score) for one charge.
class UndoAbility : public UndoPowerUp {
public:
    static constexpr const char* kRefused = "Unable to undo";

    explicit UndoAbility(GameController& game) : game_(game) {}

    // The Undo button's click.
    void Undo() override;

private:
    struct Snapshot {
        std::vector<TileInfo> board;
        std::vector<DiceInfo> piece;
        int score = 0;
    };

    // The three undo slots' one whole snapshot, or nothing. An empty slot is no save (a second press in
    // the frames after an undo finds the score slot already cleared); a damaged one has been reported by
    // the save layer.
    static std::optional<Snapshot> LoadUndoSave();
    GameController& game_;
};

}  // namespace dice
