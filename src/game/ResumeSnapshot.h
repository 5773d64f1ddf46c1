#pragma once

namespace dice {

class Board;
class GameController;

// The resume snapshot (board, piece, score) is taken only of a settled game, so that all three belong
// to one moment the game can go on from: no merge running or queued, no die settling, no chain waiting
// to be scored, and a piece in the holder while the game is on. A request at any other moment is
// skipped; the next settled moment (the end of the next piece's fly-in, or of the chain's count-up)
// writes it. The score saved is the one the board has earned, counted up or not.
class ResumeSnapshot {
public:
    static bool IsSettled(const GameController& game, const Board& board, bool gameEnded);
    static void Save(const GameController& game, bool gameEnded);
};

}  // namespace dice
