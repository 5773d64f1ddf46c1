#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "persistence/EnumName.h"

namespace dice {

// Stored by member name under "ActiveBG"; the value indexes the catalogue's background tables.
enum class PlayerBG : int32_t {
    Classic = 0,
    Oceanic = 1,
    Dreamy = 2,
    Xmas = 3,
};

template <>
struct EnumMembers<PlayerBG> {
    static constexpr std::string_view typeName = "PlayerBG";
    static constexpr std::array<std::string_view, 4> names = {"Classic", "Oceanic", "Dreamy", "Xmas"};
};

}  // namespace dice
