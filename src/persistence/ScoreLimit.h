#pragma once

#include <algorithm>
#include <cstdint>

namespace dice {

// The highest score the game keeps: far above any game played, and far enough below the 32-bit limit
// that the sums made on a score (points, goals, chain bonuses) cannot overflow. A stored score beyond
// it counts as damage.
inline constexpr int kMaxScore = 1'000'000'000;

// `score` plus `points`, held within 0 and kMaxScore.
inline int AddPoints(int score, std::int64_t points) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{score} + points, 0, kMaxScore));
}

}  // namespace dice
