/*
 * Checks rotations about the z axis: reading the angle back, interpolating, rotating vectors,
 * composing and inverting. Quaternions are built from degrees, and most results are turned back
 * into an angle and compared through AngleBetween, which ignores full turns. Vectors are compared
 * per coordinate with a small tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"

namespace engine {
namespace {

// Angles are compared on the circle, so 359.9999 and 0 count as close.
float AngleBetween(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    // The remainder lies from 0 up to 360, and past half a turn the other way round is shorter:
    // 350 and 10 differ by 340, which becomes 20.
    return d > 180.0f ? 360.0f - d : d;
}

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(QuaternionTest, EulerZRoundTripsIntoZeroTo360) {
    struct Case {
        float degrees;
        float expected;
    };
    const Case cases[] = {
        {0, 0},     {45, 45},   {90, 90},    {179.5f, 179.5f}, {180, 180}, {270, 270},
        {359, 359}, {-90, 270}, {-180, 180}, {360, 0},         {725, 5},   {-1e-5f, 360 - 1e-5f},
    };
    for (const Case& c : cases) {
        const float z = Quaternion::Euler(c.degrees).eulerZ();
        EXPECT_GE(z, 0.0f) << c.degrees;
        // The -1e-5 row aims at this bound: adding 360 to such a tiny negative angle rounds to
        // exactly 360 in float, which must not be returned.
        EXPECT_LT(z, 360.0f) << c.degrees;
        EXPECT_LT(AngleBetween(z, c.expected), 1e-3f) << c.degrees << " gave " << z;
    }
    EXPECT_EQ(Quaternion::identity().eulerZ(), 0.0f);
}

TEST(QuaternionTest, InterpolationTakesTheShortWayThroughZero) {
    using Interpolate = Quaternion (*)(const Quaternion&, const Quaternion&, float);
    struct Case {
        float t;
        float expected;
    };
    // From 350 to 10 the short way is 20 degrees through zero, so t = 0.25 gives 355. Blending the
    // plain numbers would pass through 180 instead. Factors of -1 and 3 are held to the ends.
    const Case cases[] = {{-1, 350}, {0, 350}, {0.25f, 355}, {0.5f, 0}, {0.75f, 5}, {1, 10}, {3, 10}};
    for (Interpolate interpolate : {Interpolate{&Quaternion::Lerp}, Interpolate{&Quaternion::Slerp}}) {
        const Quaternion from = Quaternion::Euler(350);
        const Quaternion to = Quaternion::Euler(10);
        for (const Case& c : cases) {
            const Quaternion q = interpolate(from, to, c.t);
            // A unit quaternion has a dot product of 1 with itself. A blend of two components is
            // shorter than that unless it is normalised again.
            EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f) << "not normalised at t=" << c.t;
            // Lerp is not constant-speed, but its midpoint and ends agree with Slerp.
            const float tolerance = (interpolate == &Quaternion::Lerp && c.t != 0.5f) ? 0.2f : 1e-3f;
            EXPECT_LT(AngleBetween(q.eulerZ(), c.expected), tolerance)
                << "t=" << c.t << " gave " << q.eulerZ();
        }
    }
}

TEST(QuaternionTest, SlerpIsConstantSpeedAndHandlesEqualRotations) {
    const Quaternion from = Quaternion::Euler(20);
    const Quaternion to = Quaternion::Euler(140);
    // 0.125 is exact in binary, so the loop reaches t = 1 without drift and checks nine evenly
    // spaced points.
    for (float t = 0; t <= 1.0f; t += 0.125f) {
        EXPECT_LT(AngleBetween(Quaternion::Slerp(from, to, t).eulerZ(), 20 + 120 * t), 1e-3f) << t;
    }
    // Between equal rotations the angle is zero, and the usual slerp formula would divide by its
    // sine and yield NaN.
    const Quaternion same = Quaternion::Slerp(from, from, 0.5f);
    EXPECT_LT(AngleBetween(same.eulerZ(), 20), 1e-3f);
    EXPECT_FALSE(std::isnan(same.w));
}

TEST(QuaternionTest, RotateIsCounterClockwiseAboutZ) {
    ExpectNear(Quaternion::Euler(90).Rotate({1, 0, 0}), {0, 1, 0});
    // Half a turn negates x and y, while z passes through unchanged.
    ExpectNear(Quaternion::Euler(180).Rotate({2, 1, 5}), {-2, -1, 5});
    ExpectNear(Quaternion::Euler(-90).Rotate({0, 3, 0}), {3, 0, 0});
    ExpectNear(Quaternion::identity().Rotate({4, -2, 1}), {4, -2, 1});
}

TEST(QuaternionTest, CompositionAddsAnglesAndInverseUndoes) {
    const Quaternion parent = Quaternion::Euler(30);
    const Quaternion child = Quaternion::Euler(300);
    EXPECT_LT(AngleBetween((parent * child).eulerZ(), 330), 1e-3f);
    // The inverse cancels the parent's 30 degrees and leaves the child's 300.
    EXPECT_LT(AngleBetween((parent.Inverse() * parent * child).eulerZ(), 300), 1e-3f);
    const Vector3 v{1.5f, -2, 0};
    ExpectNear(parent.Inverse().Rotate(parent.Rotate(v)), v);
    // Rotating by the product equals rotating by the child first and then by the parent.
    ExpectNear((parent * child).Rotate(v), parent.Rotate(child.Rotate(v)));
}

}  // namespace
}  // namespace engine
