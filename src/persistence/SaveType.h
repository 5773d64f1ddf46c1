#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "persistence/EnumName.h"

namespace dice {

// The save slots; the member name is part of the slot's file name.
enum class SaveType : int32_t {
    UndoBoard = 0,
    UndoPlayDice = 1,
    UndoScore = 2,
    ResumeBoard = 3,
    ResumeDice = 4,
    ResumeScore = 5,
    ContinueBoard = 6,
};

template <>
struct EnumMembers<SaveType> {
    static constexpr std::string_view typeName = "SaveType";
    static constexpr std::array<std::string_view, 7> names = {"UndoBoard",    "UndoPlayDice", "UndoScore",
                                                              "ResumeBoard",  "ResumeDice",   "ResumeScore",
                                                              "ContinueBoard"};
};

}  // namespace dice
