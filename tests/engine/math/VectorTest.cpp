/*
 * Exercises the vector types' arithmetic, lengths and conversions between two and three
 * dimensions. Results on constexpr values go through static_assert, so a wrong value or an
 * operator that stops being constexpr breaks the build rather than a test run.
 */
#include <gtest/gtest.h>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
namespace {

TEST(VectorTest, ArithmeticWorksPerComponentAndAtCompileTime) {
    constexpr Vector3 a{1, 2, 3};
    constexpr Vector3 b{4, -1, 0.5f};
    static_assert(a + b == Vector3(5, 1, 3.5f));
    static_assert(a - b == Vector3(-3, 3, 2.5f));
    static_assert(-a == Vector3(-1, -2, -3));
    static_assert(a * 2 == 2 * a && a * 2 == Vector3(2, 4, 6));
    static_assert(a / 2 == Vector3(0.5f, 1, 1.5f));
    static_assert(Vector2(1, 2) + Vector2(3, 4) == Vector2(4, 6));
    Vector3 c = a;
    // By component c goes from a to (5, 1, 3.5) and back down to (4, -1, 0.5); floats hold all
    // these values exactly, so EXPECT_EQ needs no tolerance.
    c += b;
    c -= a;
    EXPECT_EQ(c, b);
    EXPECT_NE(c, a);
}

TEST(VectorTest, DistancesAndMagnitudes) {
    EXPECT_FLOAT_EQ(Vector3(3, 4, 0).magnitude(), 5);
    EXPECT_FLOAT_EQ(Vector3(1, 2, 2).sqrMagnitude(), 9);
    // The result stays squared: differences (3, 4, 0) give 9 + 16 = 25.
    EXPECT_FLOAT_EQ(Vector3::SqrDistance({1, 2, 3}, {4, 6, 3}), 25);
    EXPECT_FLOAT_EQ(Vector2::SqrDistance({-1, -1}, {2, 3}), 25);
    EXPECT_FLOAT_EQ(Vector2(6, 8).magnitude(), 10);
    EXPECT_EQ(Vector3::zero(), Vector3());
    EXPECT_EQ(Vector3::one(), Vector3(1, 1, 1));
}

TEST(VectorTest, ConversionBetweenTwoAndThreeDimensions) {
    constexpr Vector2 flat{2.5f, -1};
    static_assert(Vector3(flat) == Vector3(2.5f, -1, 0));
    static_assert(Vector3(flat, 4) == Vector3(2.5f, -1, 4));
    static_assert(Vector3(7, 8, 9).xy() == Vector2(7, 8));
}

}  // namespace
}  // namespace engine
