/*
 * Launches a returning player's game at each listed size and writes two pictures: the settled
 * menu, then the game after a new one is started. The checks show that rendering succeeded and
 * that the files have content, not that the pictures look right; that is left to whoever opens
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/render/Screenshot.h"
#include "game/support/GameFixture.h"

namespace dice::testing {
namespace {

// The picture size in pixels, used for the launched screen as well as the rendered file, so the
// layout is drawn at the size it was made for.
struct Shot {
    int width;
    int height;
};

void PrintTo(const Shot& screen, std::ostream* out) { *out << screen.width << "x" << screen.height; }

// Renders the main menu and a started game, the pictures to look at when the layout changes:
// screenshots/scene-menu-<w>x<h>.png and screenshots/scene-game-<w>x<h>.png in the build folder (tests
// run there).
class SceneScreenshotTest : public ::testing::TestWithParam<Shot> {};

TEST_P(SceneScreenshotTest, RendersMenuAndGame) {
    const Shot shot = GetParam();
    GameFixture fixture({.launch = Launch::Returning, .width = shot.width, .height = shot.height});
    const std::string size = std::to_string(shot.width) + "x" + std::to_string(shot.height);
    const std::filesystem::path menu = "screenshots/scene-menu-" + size + ".png";
    const std::filesystem::path game = "screenshots/scene-game-" + size + ".png";

    fixture.Seconds(0.7);
    // The menu has to be rendered before StartNewGame, which leaves it.
    ASSERT_TRUE(engine::Screenshot::RenderToPng(fixture.scene(), shot.width, shot.height, menu));
    ASSERT_TRUE(fixture.StartNewGame());
    ASSERT_TRUE(engine::Screenshot::RenderToPng(fixture.scene(), shot.width, shot.height, game));

    // An empty file fails here. A missing one would make file_size throw, which is why the renders
    // above are asserted first.
    EXPECT_GT(std::filesystem::file_size(menu), 0u);
    EXPECT_GT(std::filesystem::file_size(game), 0u);
}

// The suffix repeats the size used in the file names, so a failing test points straight to its
// pictures.
INSTANTIATE_TEST_SUITE_P(Screens, SceneScreenshotTest,
                         ::testing::Values(Shot{1080, 1920}, Shot{1080, 2520}, Shot{1440, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace dice::testing
