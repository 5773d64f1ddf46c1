#pragma once

namespace dice {

// The board is square and always this size: the saves, the layout of the scene and the bot all hold it.
inline constexpr int kBoardSide = 5;
inline constexpr int kBoardTiles = kBoardSide * kBoardSide;

}  // namespace dice
