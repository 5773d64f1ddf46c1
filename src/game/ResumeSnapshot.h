#pragma once

#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "persistence/DiceInfo.h"
#include "persistence/TileInfo.h"

namespace dice {

class Board;
class GameController;

// The one writer of the resume snapshot (board, piece, score). Every flow that changes what a relaunch
// must bring back asks it to save: the end of a piece's fly-in and of a count-up, an Undo, a Bomb's
// destruction, a continue's rebuild, a goal's reward, a new game. The snapshot is written at the end of
// the frame of the request, so that it holds what the frame ends with and reaches the disk in the same
// flush as the preferences changed with it. It is taken only of a settled game, so that all three files
// belong to one moment the game can go on from: no restore, merge or opening under way, no die settling,
// no chain waiting to be scored, and a piece in the holder while the game is on. A request made at any
// other moment waits for the first end of frame that is settled. Before a game has started there is
// nothing to save. The score saved is the one the board has earned, counted up or not.
class ResumeSnapshot {
public:
    explicit ResumeSnapshot(GameController& game) : game_(game) {}

    static bool IsSettled(const GameController& game, const Board& board);
    void Request();
    // A settled moment known from its records rather than the scene (an Undo's snapshot, while the board
    // is still being restored to it), written at once.
    static void Write(const std::vector<TileInfo>& board, const std::vector<DiceInfo>& piece, int score);

private:
    engine::Routine WriteWhenSettled();

    GameController& game_;
    // Several requests before the write are one write.
    engine::RoutineHandle pending_;
};

}  // namespace dice
