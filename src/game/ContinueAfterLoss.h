#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"

namespace dice {

class GameController;
class GameSession;

// The second chance of a lost game: the end-game panel folds away, a bomb wobbles over the middle of the
// board and bursts, and the board comes back from the continue snapshot with its 3 x 3 centre empty.
class ContinueAfterLoss {
public:
    // A continue that folds the end-game panel away tells `session` the lost game goes on.
    ContinueAfterLoss(GameController& game, GameSession& session) : game_(game), session_(session) {}

    void ContinueGame();
    engine::Routine ContinueGameAnim();
    // From the continue's start until its board is rebuilt and no undo reaches back across it: the piece,
    // Undo and Bomb wait meanwhile, since the rebuild would overwrite whatever they changed.
    bool IsUnderWay() const;

    // The end-game panel's grow-in has started / has written the continue snapshot. The rebuild waits
    // for the snapshot while a grow-in is under way: it stands still while an advertisement shows.
    void EndGameStarted() { endGamePending_ = true; }
    void ContinueBoardWritten() { endGamePending_ = false; }
    // A new game: it has its continue to use, and a snapshot of an earlier loss must never come back.
    void NewGameStarted();

private:
    engine::Routine Wobble(engine::Ref<engine::GameObject> bomb, float& timer);
    engine::Routine RebuildBoard();

    GameController& game_;
    GameSession& session_;
    bool endGamePending_ = false;
};

}  // namespace dice
