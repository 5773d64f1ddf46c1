/*
 * Checks that numbers out of range are refused when save text is parsed but clamped when points
 * are added to a running score.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "persistence/SaveFormat.h"
#include "persistence/ScoreLimit.h"

namespace dice {
namespace {

// Issue row: 4294967301 in a slot resumed as 5, and a score of 2147483647 overflowed on the next points.
TEST(NumberRangeTest, SlotNumbersBeyondTheirRangeMakeTheSlotUnusable) {
    struct Case {
        const char* text;
        bool usable;
    };
    const Case scores[] = {
        {"[\n{\"score\":1250}]", true},        {"[\n{\"score\":1000000000}]", true},
        {"[\n{\"score\":4294967301}]", false}, {"[\n{\"score\":2147483647}]", false},
        {"[\n{\"score\":-1}]", false},         {"[\n{\"score\":18446744073709551615}]", false},
    };
    for (const Case& c : scores) {
        std::string damage;
        EXPECT_EQ(SaveFormat::ParseScore(c.text, damage).has_value(), c.usable) << c.text;
        EXPECT_EQ(damage.empty(), c.usable) << c.text;
    }
    std::string damage;
    // 4294967297 is 2^32 + 1, so cutting it to 32 bits would leave 1, a level that looks valid.
    EXPECT_FALSE(SaveFormat::ParsePlayDice("[ \n{\"diceLevel\":4294967297}]", damage)) << "not level 1";
    EXPECT_EQ(damage, "record 0: \"diceLevel\" is beyond 32 bits");
}

TEST(NumberRangeTest, PointsNeverCarryAScorePastItsLimit) {
    EXPECT_EQ(AddPoints(10, 5), 15);
    EXPECT_EQ(AddPoints(kMaxScore - 3, 100), kMaxScore);
    // A plain int sum would overflow here, which is undefined behaviour, so the limit has to be
    // applied without forming that sum.
    EXPECT_EQ(AddPoints(kMaxScore, std::numeric_limits<int>::max()), kMaxScore);
    EXPECT_EQ(AddPoints(3, -10), 0);
}

}  // namespace
}  // namespace dice
