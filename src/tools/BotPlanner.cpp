/*
 * Scores each way of laying a piece on a grid of levels and keeps the best. ChooseMove turns a
 * spot and a turn into the cells the dice would cover, PlacementValue puts the dice on its own
 * copy of the grid, and GroupSize flood-fills from each of them. ChooseBombTarget repeats that
 * search with one taken tile emptied at a time. Nothing is kept between calls and the scan order
 * is fixed, so equal input gives an equal answer.
 */
#include "tools/BotPlanner.h"

#include "board/Board.h"
#include "engine/math/Mathf.h"

namespace dice {
namespace {

using engine::Vector2;

// Group values: completing a group beats everything, then bigger groups, then higher levels.
constexpr int kCompletedGroupValue = BotPlanner::kCompletedGroupValue;
// One more die outweighs a level difference below 10: four dice of level 1 score 1041, three of
// level 6 score 1036.
constexpr int kGroupSizeValue = 10;
constexpr int kCompleteSize = 3;

struct Cell {
    int x;
    int y;
};

bool OnBoard(Cell c) { return c.x >= 0 && c.y >= 0 && c.x < BotPlanner::kSide && c.y < BotPlanner::kSide; }

// Equal dice connected to `from` through the neighbours the board's match check compares, `from`
// included.
int GroupSize(const BotPlanner::Levels& levels, Cell from) {
    const int level = levels[from.x][from.y];
    std::array<std::array<bool, BotPlanner::kSide>, BotPlanner::kSide> seen{};
    std::vector<Cell> open{from};
    seen[from.x][from.y] = true;
    int size = 0;
    while (!open.empty()) {
        const Cell c = open.back();
        open.pop_back();
        ++size;
        for (const auto& [dx, dy] : Board::kNeighbourSteps) {
            const Cell n{c.x + dx, c.y + dy};
            if (!OnBoard(n) || seen[n.x][n.y] || levels[n.x][n.y] != level) continue;
            // Marked when pushed, not when popped, so a cell reached from two neighbours is
            // counted once.
            seen[n.x][n.y] = true;
            open.push_back(n);
        }
    }
    return size;
}

// What placing the dice on `cells` is worth; nothing when a cell is taken or off the board.
std::optional<int> PlacementValue(BotPlanner::Levels levels, const std::vector<int>& dice,
                                  const std::vector<Cell>& cells) {
    // The dice go down one after the other on the by-value copy, so a second die aimed at the
    // first one's cell is refused too. `cells` needs an entry for each die.
    for (size_t i = 0; i < dice.size(); ++i) {
        if (!OnBoard(cells[i]) || levels[cells[i].x][cells[i].y] != 0) return std::nullopt;
        levels[cells[i].x][cells[i].y] = dice[i];
    }
    int value = 0;
    for (size_t i = 0; i < dice.size(); ++i) {
        const int size = GroupSize(levels, cells[i]);
        // Each die adds its own share, so a pair of 2s that joins a third 2 scores 2 * (1000 + 30
        // + 2) = 2064. Below three dice a share is 0 or 1, which can never reach a completed
        // group.
        value += size >= kCompleteSize ? kCompletedGroupValue + size * kGroupSizeValue + dice[i] : size - 1;
    }
    return value;
}

// Tiles are centred on whole coordinates; rounding absorbs float error from adding and subtracting
// the offset.
Cell TileUnder(Vector2 point) {
    return {engine::Mathf::RoundToInt(point.x), engine::Mathf::RoundToInt(point.y)};
}

}  // namespace

std::optional<BotPlanner::Move> BotPlanner::ChooseMove(const Levels& levels, const Piece& piece,
                                                       const std::optional<Placement>& avoid) {
    std::optional<Move> best;
    int bestValue = 0;
    const bool pair = piece.levels.size() == 2;
    const int turnsToTry = pair ? kTurns : 1;
    for (int taps = 0; taps < turnsToTry; ++taps) {
        // Counts on from the turn the pair already has: turn 3 after two taps is (3 + 2) % 4 = 1.
        const int turn = pair ? (piece.turn + taps) % kTurns : 0;
        const Vector2 offset = kFirstDieOffset[turn];
        for (int x = 0; x < kSide; ++x) {
            for (int y = 0; y < kSide; ++y) {
                // The holder's centre, such that the first die lands on (x, y).
                const Vector2 centre = piece.levels.size() == 2
                                           ? Vector2(x - offset.x, y - offset.y)
                                           : Vector2(static_cast<float>(x), static_cast<float>(y));
                std::vector<Cell> cells{{x, y}};
                if (piece.levels.size() == 2) cells.push_back(TileUnder(centre - offset));
                // Compared exactly, so `avoid` has to carry the centre as computed above, and turn
                // 0 for a single die.
                if (avoid && *avoid == Placement{centre, turn}) continue;
                const std::optional<int> value = PlacementValue(levels, piece.levels, cells);
                // A strict comparison keeps the first of equal moves, hence the one with fewer
                // taps. The `!best` test lets a placement worth 0 through.
                if (value && (!best || *value > bestValue)) {
                    best = Move{centre, taps, *value};
                    bestValue = *value;
                }
            }
        }
    }
    return best;
}

std::optional<Vector2> BotPlanner::ChooseBombTarget(const Levels& levels, const Piece& piece) {
    std::optional<Vector2> best;
    // Starts one below a completed group, so a removal that merely frees a spot is not chosen.
    int bestValue = kCompletedGroupValue - 1;
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            if (levels[x][y] == 0) continue;
            Levels without = levels;
            without[x][y] = 0;
            const std::optional<Move> move = ChooseMove(without, piece);
            if (move && move->value > bestValue) {
                best = Vector2(static_cast<float>(x), static_cast<float>(y));
                bestValue = move->value;
            }
        }
    }
    return best;
}

}  // namespace dice
