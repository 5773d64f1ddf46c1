#pragma once

#include <vector>

#include "board/DiceSprite.h"
#include "engine/core/Scene.h"
#include "engine/math/Color.h"

namespace engine {
struct Sprite;
}

namespace dice {

// The art the board and its dice take from the asset catalogue. The catalogue sits above the board, so
// it hands its entries down by registering where they are found.
struct DiceArt {
    // Entry i is level i + 1.
    std::vector<DiceSprite> diceSprites;
    // Indexed by the PlayerDiceTheme value.
    std::vector<engine::Color> tileColor;
    engine::Template dicePrefab;
    std::vector<const engine::Sprite*> snow;

    // The catalogue of the running scene; an empty set (with one error line) before one registered.
    static const DiceArt& current();
    static inline const DiceArt* (*source)() = nullptr;
};

}  // namespace dice
