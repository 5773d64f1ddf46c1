/*
 * Checks hex colour parsing against a table of accepted and rejected texts, and then the default
 * and named colours.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/math/Color.h"

namespace engine {
namespace {

TEST(ColorTest, FromHexReadsSixAndEightDigitForms) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // Each digit pair is divided by 255, so an alpha of 80 gives 128/255, and six digits imply an
    // alpha of 1. The signs and spaces are there because lenient number parsers such as strtol
    // accept them in front.
    const Case cases[] = {
        {"#FF0000", Color(1, 0, 0, 1)},
        {"#00ff0080", Color(0, 1, 0, 128 / 255.0f)},
        {"#336699", Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1)},
        {"#FFFFFF00", Color(1, 1, 1, 0)},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"FF0000", std::nullopt},
        {"#FF00", std::nullopt},
        {"#FF0000F", std::nullopt},
        {"#FF000000FF", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#-F0000", std::nullopt},
        {"# F0000", std::nullopt},
        {"#FF00 0", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Color::FromHex(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(ColorTest, DefaultsToOpaqueWhite) {
    EXPECT_EQ(Color(), Color::white());
    EXPECT_NE(Color::white(), Color::clear());
    EXPECT_EQ(Color::clear().a, 0.0f);
}

}  // namespace
}  // namespace engine
