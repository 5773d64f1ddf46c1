#pragma once

#include "engine/math/Vector3.h"

namespace dice {

// How the piece lies in the holder, for the spawner that fills it, the piece control and the bot.
// Sorting order of a die's body in the holder, above the board's dice (face and snow above it).
inline constexpr int kHolderBodyOrder = 4;
// The dice of a pair sit this far left and right of the holder's centre.
inline constexpr float kPairHalfSpan = 0.5f;
inline constexpr engine::Vector3 kPairLeft{-kPairHalfSpan, 0, 0};
inline constexpr engine::Vector3 kPairRight{kPairHalfSpan, 0, 0};

}  // namespace dice
