/*
 * Turns the holds currently taken into a list of readable names, in enumeration order.
 */
#include "input/InputGate.h"

#include <array>

namespace dice {

std::vector<std::string> InputGate::HoldNames() const {
    // Indexed by InputHold's value, so the order must follow the enumeration's.
    static constexpr std::array<const char*, kHolds> kNames = {
        "MainMenu",   "Settings", "Tutorial", "ScoreMark", "UndoNotice",
        "BombNotice", "EndGame",  "Continue", "BombPhase",
    };
    std::vector<std::string> names;
    for (std::size_t i = 0; i < kHolds; ++i) {
        if (holds_.test(i)) names.emplace_back(kNames[i]);
    }
    return names;
}

}  // namespace dice
