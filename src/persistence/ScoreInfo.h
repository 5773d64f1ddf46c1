#pragma once

namespace dice {

// The score snapshot.
struct ScoreInfo {
    int score = 0;

    bool operator==(const ScoreInfo&) const = default;
};

}  // namespace dice
