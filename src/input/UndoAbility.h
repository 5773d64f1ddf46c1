#pragma once

namespace dice {

class GameController;

// The Undo power-up: takes back the last successful drop (board, piece and score) for one charge.
class UndoAbility {
public:
    static constexpr const char* kRefused = "Unable to undo";

    explicit UndoAbility(GameController& game) : game_(game) {}

    // The Undo button's click.
    void Undo();

private:
    // Whether the three undo slots hold one whole snapshot. An empty slot is no save (a second press
    // in the frames after an undo finds the score slot already cleared); a damaged one has been
    // reported by the save layer.
    static bool UndoSaveUsable();
    GameController& game_;
};

}  // namespace dice
