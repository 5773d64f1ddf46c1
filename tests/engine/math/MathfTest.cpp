/*
 * Pins down the numeric edge cases of the math helpers: rounding of halves, saturation, clamping,
 * tolerant comparison and the text form of a position. Most tests walk a table of inputs with
 * exact expected results and print the failing input.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

TEST(MathfTest, RoundToIntSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        int expected;
    };
    // Besides the halves, the table holds their closest neighbours. 16777215 rules out adding 0.5
    // and truncating: that sum is not representable as a float and would round up to 16777216.
    const Case cases[] = {
        {2.5f, 2},       {3.5f, 4},  {-2.5f, -2}, {-3.5f, -4},
        {0.5f, 0},       {-0.5f, 0}, {1.5f, 2},   {2.4999998f, 2},
        {2.5000002f, 3}, {2.6f, 3},  {-0.4f, 0},  {-0.6f, -1},
        {0.0f, 0},       {-0.0f, 0}, {7.0f, 7},   {16777215.0f, 16777215},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << "value " << c.value;
    }
}

TEST(MathfTest, RoundToIntSaturatesOutsideTheIntRange) {
    // Converting an out-of-range float or a NaN to int is undefined in C++, so these inputs have
    // to be handled before any cast.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::RoundToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathfTest, ClampKeepsValuesInsideTheBounds) {
    struct Case {
        float value, lo, hi, expected;
    };
    const Case cases[] = {
        {-1, 0, 1, 0}, {0.25f, 0, 1, 0.25f}, {2, 0, 1, 1}, {5, -3, 3, 3}, {-5, -3, 3, -3}, {-2, -3, 3, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Clamp(c.value, c.lo, c.hi), c.expected)
            << c.value << " in [" << c.lo << ", " << c.hi << "]";
        // Clamp01 has fixed bounds, so only the rows with the range 0 to 1 can check it.
        if (c.lo == 0 && c.hi == 1) {
            EXPECT_EQ(Mathf::Clamp01(c.value), c.expected) << c.value;
        }
    }
}

TEST(MathfTest, ApproximatelyToleratesRoundingButNotRealDifferences) {
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    // Floats near a million are 0.0625 apart, so these two are neighbours. The tolerance has to
    // grow with the values, yet 0.0001 must still differ from 0.
    EXPECT_TRUE(Mathf::Approximately(1000000.0f, 1000000.06f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, -0.0f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 0.0001f));
}

TEST(MathfTest, PositionTextHasOneDecimalAndNeverANegativeZero) {
    struct Case {
        float x, y;
        const char* expected;
    };
    // The sign is dropped only when the rounded value is zero: -0.04 prints as 0.0 but -0.06 as
    // -0.1. As a float 0.35 lies slightly below the half and 0.05 slightly above it, which gives
    // 0.3 and 0.1.
    const Case cases[] = {
        {2, 3, "(2.0, 3.0)"},
        {0, 0, "(0.0, 0.0)"},
        {-0.0f, -0.0f, "(0.0, 0.0)"},
        {-0.01f, 4.0f, "(0.0, 4.0)"},
        {-0.04f, -0.049f, "(0.0, 0.0)"},
        {1.96f, 0.04f, "(2.0, 0.0)"},
        {-4.0f, 10.5f, "(-4.0, 10.5)"},
        {-0.06f, 0.06f, "(-0.1, 0.1)"},
        // Halves on the float's exact value go to the even digit...
        {0.25f, -1.25f, "(0.2, -1.2)"},
        {0.75f, 2.25f, "(0.8, 2.2)"},
        // ...while values that only look like halves round by what they really are.
        {0.35f, 0.05f, "(0.3, 0.1)"},
        {-99.95f, -99.96f, "(-99.9, -100.0)"},
        {1234567.0f, 0.95f, "(1234567.0, 0.9)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::PositionText(c.x, c.y), c.expected) << c.x << ", " << c.y;
        // The vector overload must give the same text, so z is left out of it.
        EXPECT_EQ(Mathf::PositionText(Vector3(c.x, c.y, 7.5f)), c.expected) << c.x << ", " << c.y;
    }
}

}  // namespace
}  // namespace engine
