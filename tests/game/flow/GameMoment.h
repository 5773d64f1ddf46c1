#pragma once

#include <array>
#include <string>
#include <vector>

#include "persistence/BoardGeometry.h"

namespace dice {
class GameController;
}

namespace dice::testing {

// What a resume must bring back of a game: the board's levels (column by column), the piece's levels
// in holder order (a pair's turn is not kept), the score the game is heading for and the goal.
struct GameMoment {
    std::array<int, kBoardTiles> board{};
    std::vector<int> piece;
    int score = 0;
    int goal = 0;
    int goalsPassed = 0;

    // From the running game.
    static GameMoment Read(const GameController& game);

    bool operator==(const GameMoment&) const = default;
    std::string Text() const;
    // The parts that differ, this moment's first: "score 52 / 50; piece [3 1] / [2]".
    std::string Difference(const GameMoment& other) const;
};

}  // namespace dice::testing
