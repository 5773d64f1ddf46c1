#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/Board.h"
#include "engine/render/Screenshot.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "persistence/EnumName.h"
#include "persistence/PlayerBG.h"
#include "persistence/PlayerDiceTheme.h"
#include "persistence/SaveManager.h"
#include "piece/PlayerControl.h"

namespace dice::testing {
namespace {

constexpr int kWidth = 390;
constexpr int kHeight = 844;

// A game with every level on the board and a pair in the holder, so a theme shows all its dice.
void ArrangeShowcase(GameFixture& fixture) {
    std::vector<TileInfo> tiles;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            const int level = (x + 2 * y) % 7;
            tiles.push_back({"(" + std::to_string(x) + ".0, " + std::to_string(y) + ".0)", level});
        }
    }
    SaveManager::WritePlayBoard(SaveType::UndoBoard, tiles);
    SaveManager::WritePlayDice(SaveType::UndoPlayDice, {{4}, {2}});
    fixture.game().StartRoutine(fixture.board().UndoBoard());
    fixture.game().StartRoutine(fixture.control().UndoPlayDice());
    fixture.Seconds(1);
}

// The pictures to look at when the art or the theme code changes, in the build folder (tests run
// there): screenshots/theme-dice-<member>-390x844.png over the classic background, and
// screenshots/theme-background-<member>-390x844.png with the classic dice.
TEST(ThemeScreenshotTest, RendersEveryDiceThemeAndBackgroundAtPhoneSize) {
    GameFixture fixture({.launch = Launch::Returning, .width = kWidth, .height = kHeight});
    ASSERT_TRUE(fixture.StartNewGame());
    ArrangeShowcase(fixture);
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    std::filesystem::create_directories("screenshots");

    auto shoot = [&fixture](const std::string& name) {
        const std::filesystem::path file = "screenshots/" + name;
        fixture.Frames(2);
        ASSERT_TRUE(engine::Screenshot::RenderToPng(fixture.scene(), kWidth, kHeight, file)) << name;
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    };
    for (std::string_view theme : EnumMembers<PlayerDiceTheme>::names) {
        fixture.game().SetDiceTheme(std::string(theme));
        shoot("theme-dice-" + std::string(theme) + "-" + size + ".png");
    }
    fixture.game().SetDiceTheme("Classic");
    for (std::string_view background : EnumMembers<PlayerBG>::names) {
        fixture.game().SetBG(std::string(background));
        shoot("theme-background-" + std::string(background) + "-" + size + ".png");
    }
}

}  // namespace
}  // namespace dice::testing
