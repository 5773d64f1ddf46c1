/*
 * Checks that the dice colours of each theme stay distinguishable for normal and red-green
 * deficient vision. A colour is made linear, passed through a vision matrix, and converted to
 * L*a*b*, where the straight distance between two points approximates how different they look. The
 * test does this for the levels and the tile of each theme and compares them pairwise against one
 * threshold.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "game/presentation/PresentationTest.h"
#include "persistence/EnumName.h"
#include "persistence/PlayerDiceTheme.h"
#include "presentation/GameAssets.h"

namespace dice::testing {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
using Lab = std::array<double, 3>;

// Machado, Oliveira and Fernandes (2009) at full severity, on linear RGB.
struct Vision {
    const char* name;
    // Rows give the seen red, green and blue, columns weigh the real ones. Each row sums to about
    // 1, so greys and white look the same under all three.
    Matrix matrix;
};
constexpr Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
};

// Told apart at a glance: CIE76 distance in L*a*b*.
constexpr double kLeastDistance = 20;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Lab AsSeen(const engine::Color& colour, const Matrix& m) {
    const std::array<double, 3> rgb{Linear(colour.r), Linear(colour.g), Linear(colour.b)};
    std::array<double, 3> seen{};
    for (int i = 0; i < 3; ++i) {
        const double v = m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2];
        // The matrices can leave the displayable range: pure green under protanopia gives a red of
        // 1.05, and pure red a slightly negative blue.
        seen[i] = std::clamp(v, 0.0, 1.0);
    }
    // Each component is divided by that of the D65 white point, so white gives about 1 for all
    // three and ends at L = 100 with a and b near 0.
    const double x = (0.4124 * seen[0] + 0.3576 * seen[1] + 0.1805 * seen[2]) / 0.95047;
    const double y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
    const double z = (0.0193 * seen[0] + 0.1192 * seen[1] + 0.9505 * seen[2]) / 1.08883;
    // The straight line near zero replaces the cube root where that gets too steep; black gives 16
    // / 116 and thus L = 0.
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Distance(const Lab& a, const Lab& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

class DiceColourVisionTest : public PresentationTest {};

// In every theme the six levels differ by their colour, not only by their pips, from one another and from
// the tiles they lie on, also as seen with the two common red-green deficiencies.
TEST_F(DiceColourVisionTest, EveryThemeTellsItsLevelsApartByColourForCommonColourVision) {
    const GameAssets& assets = *GameAssets::instance();
    // The index picks the name, the dice colour and the tile colour alike, so the catalogue's
    // colours must follow the order of the enum.
    for (size_t theme = 0; theme < EnumMembers<PlayerDiceTheme>::names.size(); ++theme) {
        for (const Vision& vision : kVisions) {
            std::vector<Lab> levels;
            for (const DiceSprite& entry : assets.diceSprites)
                levels.push_back(AsSeen(entry.diceColor[theme], vision.matrix));
            const Lab tile = AsSeen(assets.tileColor[theme], vision.matrix);
            const std::string where = std::string(EnumMembers<PlayerDiceTheme>::names[theme]) +
                                      " seen with " + vision.name + " vision";
            for (size_t a = 0; a < levels.size(); ++a) {
                EXPECT_GE(Distance(levels[a], tile), kLeastDistance)
                    << "level " << a + 1 << " and the tile, " << where;
                // Starting at a + 1 takes each pair once: six levels make 15 pairs, plus six
                // comparisons with the tile.
                for (size_t b = a + 1; b < levels.size(); ++b) {
                    EXPECT_GE(Distance(levels[a], levels[b]), kLeastDistance)
                        << "levels " << a + 1 << " and " << b + 1 << ", " << where;
                }
            }
        }
    }
}

}  // namespace
}  // namespace dice::testing
