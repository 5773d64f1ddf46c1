#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/math/Vector2.h"
#include "persistence/BoardGeometry.h"
#include "piece/HolderLayout.h"

namespace dice {

// The bot's choice of a move, on a plain copy of the board's levels: no scene, so tests can hand it any
// board and piece.
class BotPlanner {
public:
    static constexpr int kSide = kBoardSide;
    static constexpr int kTurns = 4;
    // Offset of the first die from the holder's centre for each turn of a pair; the second die sits
    // opposite.
    static constexpr std::array<engine::Vector2, kTurns> kFirstDieOffset{
        {{-kPairHalfSpan, 0}, {0, kPairHalfSpan}, {kPairHalfSpan, 0}, {0, -kPairHalfSpan}}};

    // Tile levels by column and row, read from the board; 0 is a free tile (a lent tile counts as taken,
    // with its level). ChooseMove tries placements on this copy.
    using Levels = std::array<std::array<int, kSide>, kSide>;

    // The piece as it lies in the holder: one level, or two in child order with the pair's turn
    // (0 first die left, 1 top, 2 right, 3 bottom; each tap adds one).
    struct Piece {
        std::vector<int> levels;
        int turn = 0;
    };

    struct Move {
        // Where the holder's centre goes.
        engine::Vector2 target;
        // Taps before the drop.
        int taps = 0;
        // What the placement is worth; kCompletedGroupValue or more completes a group.
        int value = 0;
    };

    // Where a piece went: the holder's centre and the pair's turn there (0 for a single die).
    struct Placement {
        engine::Vector2 target;
        int turn = 0;
        bool operator==(const Placement&) const = default;
    };

    static constexpr int kCompletedGroupValue = 1000;

    // Completes a group of equal neighbours when it can (the bigger and higher the better), else takes
    // any free spot where the whole piece fits, next to equal dice if possible. Nothing when the piece
    // fits nowhere.
    // `avoid` is a placement that is not to be made again (one just taken back).
    static std::optional<Move> ChooseMove(const Levels& levels, const Piece& piece,
                                          const std::optional<Placement>& avoid = std::nullopt);
    // The die whose removal lets the piece complete a group, the best such group; nothing when no
    // single removal does.
    static std::optional<engine::Vector2> ChooseBombTarget(const Levels& levels, const Piece& piece);
};

}  // namespace dice
