#pragma once

namespace dice {

// One die of a play-piece snapshot.
struct DiceInfo {
    int diceLevel = 0;

    bool operator==(const DiceInfo&) const = default;
};

}  // namespace dice
