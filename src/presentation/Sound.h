/*
 * Numbers the game's sounds and gives each its text name, used in messages and scene object names.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "persistence/EnumName.h"

namespace dice {

// Identifies an entry of the catalogue's sound table.
enum class Sound : int32_t {
    Merge = 0,
    PickDice = 1,
    RotateDice = 2,
    PlaceDice = 3,
    Button = 4,
    Music = 5,
    BombBurning = 6,
    BombExplode = 7,
};

// Names follow the enum's values: Music is 5 and names[5] is "Music".
template <>
struct EnumMembers<Sound> {
    static constexpr std::string_view typeName = "Sound";
    static constexpr std::array<std::string_view, 8> names = {
        "Merge", "PickDice", "RotateDice", "PlaceDice", "Button", "Music", "BombBurning", "BombExplode"};
};

}  // namespace dice
