#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
namespace {

// Every interpolation the game uses clamps its factor, so an animation timer that overshoots its
// duration lands exactly on the end value and never beyond it.
TEST(LerpTest, EveryTypeClampsTheFactor) {
    struct Case {
        float t;
        float factor;
    };
    const Case cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1, 1}, {1.5f, 1}, {100, 1}};
    for (const Case& c : cases) {
        const float f = c.factor;
        EXPECT_FLOAT_EQ(Mathf::Lerp(-2, 6, c.t), -2 + 8 * f) << c.t;
        EXPECT_EQ(Vector2::Lerp({0, 4}, {8, -4}, c.t), Vector2(8 * f, 4 - 8 * f)) << c.t;
        EXPECT_EQ(Vector3::Lerp({0, 4, 1}, {8, -4, 1}, c.t), Vector3(8 * f, 4 - 8 * f, 1)) << c.t;
        EXPECT_EQ(Color::Lerp(Color::clear(), Color::white(), c.t), Color(f, f, f, f)) << c.t;
    }
}

TEST(LerpTest, EndsAreExact) {
    const Vector3 from{0.1f, 0.7f, -3.3f};
    const Vector3 to{9.9f, -0.3f, 0.2f};
    EXPECT_EQ(Vector3::Lerp(from, to, 0), from);
    EXPECT_EQ(Vector3::Lerp(from, to, 1), to);
    const Color dim{0.2f, 0.4f, 0.6f, 0.1f};
    EXPECT_EQ(Color::Lerp(dim, Color::white(), 0), dim);
    EXPECT_EQ(Color::Lerp(dim, Color::white(), 1), Color::white());
}

}  // namespace
}  // namespace engine
