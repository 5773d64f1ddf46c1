/*
 * Checks the range, spread and repeatability of the static Random generator. All draws come from
 * one shared stream, so tests whose draws matter seed it first and get the same numbers on each
 * run. Integer ranges leave out their maximum while real ranges include it, and the raw mapping to
 * reals is also checked directly at its ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "engine/random/Random.h"

namespace engine {
namespace {

constexpr int kDraws = 20000;

TEST(RandomTest, IntegersStayInHalfOpenRangeAndReachEveryValue) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 6}, {1, 7}, {-3, 2}, {0, 2}, {10, 11}, {-1000, -990}};
    Random::InitState(7);
    for (const Case& c : cases) {
        std::map<int, int> seen;
        for (int i = 0; i < kDraws; ++i) ++seen[Random::Range(c.min, c.max)];
        // The map is sorted, so its first and last keys are the smallest and largest values drawn.
        // A size of max - min then shows that no value between them was missed.
        EXPECT_EQ(seen.begin()->first, c.min) << c.min << ".." << c.max;
        EXPECT_EQ(seen.rbegin()->first, c.max - 1) << c.min << ".." << c.max;
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min << ".." << c.max;
    }
}

TEST(RandomTest, IntegersAreRoughlyUniform) {
    Random::InitState(11);
    constexpr int kSides = 6;
    constexpr int kRolls = 60000;
    std::vector<int> counts(kSides);
    for (int i = 0; i < kRolls; ++i) ++counts[static_cast<size_t>(Random::Range(0, kSides))];
    for (int side = 0; side < kSides; ++side) {
        // Each side is expected 10000 times, give or take 500. That is more than five standard
        // deviations of about 91, so a fair generator passes easily.
        EXPECT_NEAR(counts[static_cast<size_t>(side)], kRolls / kSides, kRolls / kSides / 20)
            << "side " << side;
    }
}

TEST(RandomTest, EmptyIntegerRangeGivesTheMinimum) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
    EXPECT_EQ(Random::Range(-2, -9), -2);
}

TEST(RandomTest, WidestIntegerRangeDoesNotOverflow) {
    Random::InitState(3);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The span is 4294967295, which does not fit an int, so a signed max - min would overflow.
        const int v = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        EXPECT_LT(v, std::numeric_limits<int>::max());
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, RealsIncludeBothEnds) {
    const std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
    struct Case {
        float min, max;
    };
    const Case cases[] = {{0, 1}, {2, 5}, {-1.5f, 0.25f}, {-7, -3}, {0.1f, 0.3f}};
    for (const Case& c : cases) {
        EXPECT_EQ(Random::MapToRange(0, c.min, c.max), c.min);
        EXPECT_EQ(Random::MapToRange(top, c.min, c.max), c.max);
        // Rounding just below the top must not push the result past the maximum.
        EXPECT_LE(Random::MapToRange(top - 1, c.min, c.max), c.max);
        // A float has 24 significant bits, so neighbouring 32-bit inputs may give the same result.
        // Inputs 4096 apart must give a larger one.
        EXPECT_LT(Random::MapToRange(top / 2, c.min, c.max),
                  Random::MapToRange(top / 2 + 4096, c.min, c.max));
    }
    Random::InitState(5);
    for (const Case& c : cases) {
        for (int i = 0; i < kDraws; ++i) {
            const float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
        }
    }
    for (int i = 0; i < kDraws; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

std::vector<float> Draws(std::uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> values;
    for (int i = 0; i < 50; ++i) {
        // Integer and real draws alternate, so the replay covers both kinds taken from one stream.
        values.push_back(static_cast<float>(Random::Range(0, 1000)));
        values.push_back(Random::value());
    }
    return values;
}

TEST(RandomTest, SameSeedReplaysTheSameSequence) {
    EXPECT_EQ(Draws(123), Draws(123));
    EXPECT_NE(Draws(123), Draws(124));
}

// Pinned values: a change of generator or mapping would silently change every replayed game.
TEST(RandomTest, SeedFortyTwoGivesTheKnownFirstValues) {
    // The order of draws is part of what is pinned: the reals follow eight integer draws from the
    // same seed. The argument types choose the overload, and the reals must match exactly, not
    // nearly.
    Random::InitState(42);
    const int expectedInts[] = {3, 5, 6, 2, 5, 5, 4, 4};
    for (int expected : expectedInts) EXPECT_EQ(Random::Range(1, 7), expected);
    const float expectedReals[] = {-0.375925452f, 0.783331037f, -0.376021892f, -0.600100338f};
    for (float expected : expectedReals) EXPECT_EQ(Random::Range(-1.0f, 3.0f), expected);
}

}  // namespace
}  // namespace engine
