#pragma once

#include <vector>

#include "board/Dice.h"
#include "engine/math/Color.h"

namespace engine {
struct Sprite;
}

namespace dice {

// The catalogue's entry for one die level.
struct DiceSprite {
    Dice::diceLevel level = Dice::diceLevel::One;
    // Element 0 for every dice theme but Christmas, element 1 for Christmas; both named after the level
    // word, which is how a die reads its level.
    std::vector<const engine::Sprite*> diceSprite;
    // Body colour indexed by the PlayerDiceTheme value.
    std::vector<engine::Color> diceColor;
};

}  // namespace dice
