/*
 * Checks how the bot picks a move or a bomb target on boards drawn as text, with no scene, frames
 * or touches. Each board goes through Parse into the level grid that Bot::ChooseMove and
 * Bot::ChooseBombTarget take along with a piece. The tables hold one situation per entry, and its
 * description is printed when an expectation fails.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/Bot.h"

namespace dice {
namespace {

// Rows from the top (y = 4) down to y = 0, one character per column: '.' free, a digit a taken tile.
Bot::Levels Parse(const std::vector<std::string>& rows) {
    Bot::Levels levels{};
    for (int y = 0; y < Bot::kSide; ++y) {
        for (int x = 0; x < Bot::kSide; ++x) {
            // The first string is the top row, so y = 4 reads rows[0] and y = 0 reads rows[4].
            // Nothing checks the sizes: a board needs kSide strings of kSide characters.
            const char c = rows[static_cast<size_t>(Bot::kSide - 1 - y)][static_cast<size_t>(x)];
            levels[x][y] = c == '.' ? 0 : c - '0';
        }
    }
    return levels;
}

struct MoveCase {
    const char* what;
    std::vector<std::string> board;
    // The dice levels, then the turn the piece already has; a move's taps are counted on from that
    // turn.
    Bot::Piece piece;
    std::optional<Bot::Move> expected;
};

TEST(BotMoveTest, ChoosesTheSpotAndTurnThatCompleteAGroupOrAnySpotThatFits) {
    // In the upright-gap case one tap puts the 3 at (2, 3), between the 3s at (1, 3) and (3, 3),
    // and the 5 below it at (2, 2).
    const std::vector<MoveCase> cases = {
        {"a single die completes the group of two equal neighbours",
         {"1234.", "23456", "34561", "45612", "22.45"},
         {{2}, 0},
         Bot::Move{{2, 0}, 0}},
        {"a single die goes next to its equal die rather than elsewhere",
         {"5....", "12344", "23456", "34561", "45612"},
         {{5}, 0},
         Bot::Move{{1, 4}, 0}},
        {"a flat pair turns once to stand upright in a vertical gap, its first die on top",
         {"12345", "13.32", "24.14", "45612", "56123"},
         {{3, 5}, 0},
         Bot::Move{{2, 2.5f}, 1}},
        {"an upright pair turns on to lie with its first die on the right",
         {"12345", "23456", "34362", "4..32", "51234"},
         {{3, 6}, 1},
         Bot::Move{{1.5f, 1}, 1}},
        {"a pair keeps its turn when it already fits and completes",
         {"11..5", "23456", "34561", "45612", "56123"},
         {{1, 5}, 0},
         Bot::Move{{2.5f, 4}, 0}},
        {"a pair never hangs over the edge of the board",
         {"1234.", "2345.", "34561", "45612", "56123"},
         {{4, 2}, 0},
         Bot::Move{{4, 3.5f}, 1}},
        {"a pair that fits nowhere has no move",
         {"1234.", "23456", "34561", "45612", ".6123"},
         {{4, 2}, 0},
         std::nullopt},
        {"a single die on a full board has no move",
         {"12345", "23456", "34561", "45612", "56123"},
         {{1}, 0},
         std::nullopt},
    };
    for (const MoveCase& c : cases) {
        const std::optional<Bot::Move> move = Bot::ChooseMove(Parse(c.board), c.piece);
        // Stops the test on a mismatch, so past the next line both optionals hold a move.
        ASSERT_EQ(move.has_value(), c.expected.has_value()) << c.what;
        if (!move) continue;
        // Exact comparison works because centres are whole or half coordinates, which floats hold
        // exactly.
        EXPECT_EQ(move->target.x, c.expected->target.x) << c.what;
        EXPECT_EQ(move->target.y, c.expected->target.y) << c.what;
        EXPECT_EQ(move->taps, c.expected->taps) << c.what;
    }
}

TEST(BotMoveTest, APlacementTakenBackIsNotMadeAgain) {
    const Bot::Levels board = Parse({"1234.", "23456", "34561", "45612", "22.45"});
    // With (2, 0) ruled out, the only free tile left is (4, 4), where the 2 touches a 4 and a 6
    // and completes nothing.
    const std::optional<Bot::Move> again = Bot::ChooseMove(board, {{2}, 0}, Bot::Placement{{2, 0}, 0});
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->target.x, 4);
    EXPECT_EQ(again->target.y, 4);
    EXPECT_LT(again->value, Bot::kCompletedGroupValue);
    // A pair's placement is its centre and its turn: the same centre at another turn is still open.
    const Bot::Levels gap = Parse({"12345", "13.32", "24.14", "45612", "56123"});
    const std::optional<Bot::Move> turned = Bot::ChooseMove(gap, {{3, 5}, 0}, Bot::Placement{{2, 2.5f}, 1});
    ASSERT_TRUE(turned.has_value());
    // Three taps fill the same two tiles with the dice swapped: the 5 on top, the 3 below.
    EXPECT_EQ(turned->taps, 3);
}

struct BombCase {
    const char* what;
    std::vector<std::string> board;
    Bot::Piece piece;
    // The tile of the die to remove, or nullopt when no bomb should be used.
    std::optional<engine::Vector2> expected;
};

TEST(BotMoveTest, BlowsUpTheDieThatBlocksAGroupAndNoneWhenNoRemovalHelps) {
    const std::vector<BombCase> cases = {
        {"the five between two twos goes, so the piece completes them",
         {"12345", "34561", "56123", "13456", "252.1"},
         {{2}, 0},
         engine::Vector2{1, 0}},
        {"no die of the piece's level anywhere: no removal completes a group",
         {"12345", "23451", "34512", "45123", "5123."},
         {{6}, 0},
         std::nullopt},
        {"an empty board has nothing to blow up",
         {".....", ".....", ".....", ".....", "....."},
         {{1}, 0},
         std::nullopt},
    };
    for (const BombCase& c : cases) {
        const std::optional<engine::Vector2> target = Bot::ChooseBombTarget(Parse(c.board), c.piece);
        // Compares the optionals whole, so an unexpected target fails as a wrong one does, and the
        // remaining cases still run.
        EXPECT_EQ(target, c.expected) << c.what;
    }
}

}  // namespace
}  // namespace dice
