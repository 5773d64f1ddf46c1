#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/render/RenderTestSupport.h"
#include "engine/render/Sprite.h"

namespace {

using rendertest::Rgba;

constexpr std::array<Rgba, 4> kQuarters{{
    {230, 20, 40, 255},    // top left
    {20, 200, 60, 255},    // top right
    {30, 60, 220, 255},    // bottom left
    {250, 250, 250, 255},  // bottom right
}};

// Art in four coloured quarters, each as wide as half the art.
engine::Image Quarters(int side) {
    engine::Image image{side, side, {}};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const Rgba& colour =
                kQuarters[static_cast<size_t>((y < side / 2 ? 0 : 2) + (x < side / 2 ? 0 : 1))];
            image.pixels.insert(image.pixels.end(), colour.begin(), colour.end());
        }
    }
    return image;
}

// Art as large as the continue's bomb on a tall phone, turned as it wobbles, is drawn from its own texels
// all over: SDL's software renderer alone used to fill half of such a quad from outside the texture.
TEST(LargeTurnedArtTest, ALargeTurnedSpriteShowsEachPartOfItsArtWhereItBelongs) {
    const engine::Image art = Quarters(1280);
    engine::Sprite sprite;
    sprite.image = &art;
    rendertest::SoftwareTarget target(1170, 2532);
    constexpr double kCentreX = 585, kCentreY = 1266;
    // Turns of less than an eighth keep each quarter's diagonal inside that quarter, whichever way.
    for (float degrees : {0.0f, 7.0f, -20.0f, 30.0f}) {
        SCOPED_TRACE(degrees);
        target.renderer().Clear(engine::Color{0, 0, 0, 1});
        target.renderer().DrawSprite(sprite, {585, 1266}, {1100, 1100}, degrees, engine::Color::white());
        for (size_t quarter = 0; quarter < 4; ++quarter) {
            const double dx = quarter % 2 == 0 ? -1 : 1;
            const double dy = quarter < 2 ? -1 : 1;
            for (double distance : {80.0, 250.0, 420.0}) {
                const int x = static_cast<int>(std::lround(kCentreX + dx * distance * M_SQRT1_2));
                const int y = static_cast<int>(std::lround(kCentreY + dy * distance * M_SQRT1_2));
                EXPECT_EQ(target.Pixel(x, y), kQuarters[quarter]) << "at " << x << ", " << y;
            }
        }
    }
}

}  // namespace
