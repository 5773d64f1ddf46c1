#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "persistence/EnumName.h"

namespace dice {

// Stored by member name under "ActiveDiceTheme"; the value indexes the catalogue's per-theme tables.
enum class PlayerDiceTheme : int32_t {
    Classic = 0,
    Oceanic = 1,
    Classic2 = 2,
    Christmas = 3,
};

template <>
struct EnumMembers<PlayerDiceTheme> {
    static constexpr std::string_view typeName = "PlayerDiceTheme";
    static constexpr std::array<std::string_view, 4> names = {"Classic", "Oceanic", "Classic2", "Christmas"};
};

}  // namespace dice
