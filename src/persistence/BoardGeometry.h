#pragma once

#include <string>

namespace dice {

// The board is square and always this size: the saves, the layout of the scene and the bot all hold it.
// It sits beside the save format, below the board, because both the board and its snapshots rely on it.
inline constexpr int kBoardSide = 5;
inline constexpr int kBoardTiles = kBoardSide * kBoardSide;

// A continue after a loss empties the tiles inside the border: the centre three by three.
inline constexpr int kContinueCentreFirst = 1;
inline constexpr int kContinueCentreLast = kBoardSide - 2;

inline constexpr bool InContinueCentre(int column, int row) {
    return column >= kContinueCentreFirst && column <= kContinueCentreLast && row >= kContinueCentreFirst &&
           row <= kContinueCentreLast;
}

// The scene object name of the tile at a column and row, "(x.0, y.0)": its world position to one decimal.
// A board snapshot names each record by it.
inline std::string TileName(int column, int row) {
    return "(" + std::to_string(column) + ".0, " + std::to_string(row) + ".0)";
}

}  // namespace dice
