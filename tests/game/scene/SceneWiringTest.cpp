/*
 * Plays through the scene's buttons and checks that each reaches the game logic behind it. The
 * tests tap as a player would, let simulated time pass, then read the controller and the board.
 * Relaunching and reloading replace the scene, so the controller is fetched again from the fixture
 * after either step.
 */
#include <gtest/gtest.h>

#include <optional>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "board/Dice.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "tools/RunnerSteps.h"

namespace dice::testing {
namespace {

// Scans column by column, so the result is the free tile with the lowest x and, within that
// column, the lowest y. A full board gives nullopt, which the caller must check before using the
// value.
std::optional<engine::Vector2> FreeTile(const Board& board) {
    for (int x = 0; x < board.width; ++x) {
        for (int y = 0; y < board.height; ++y) {
            if (!board.allTiles[x][y]->isOccupied)
                return engine::Vector2(static_cast<float>(x), static_cast<float>(y));
        }
    }
    return std::nullopt;
}

TEST(SceneWiringTest, NewGameButtonStartsAGame) {
    GameFixture fixture({.launch = Launch::Returning});
    // Without this wait the button is not yet interactable.
    fixture.Seconds(0.7);
    ASSERT_TRUE(fixture.Tap("newGameBtn"));
    EXPECT_FALSE(fixture.game().mainMenu->activeSelf());
    EXPECT_TRUE(fixture.game().isGameStarted);
    EXPECT_TRUE(GameController::IsInputEnabled);
}

// A game left after a drop is offered on the next launch, and the resume button brings it back.
TEST(SceneWiringTest, ResumeButtonBringsBackTheGameOfTheLastLaunch) {
    GameFixture fixture({.launch = Launch::Returning});
    ASSERT_TRUE(fixture.StartNewGame());
    const std::optional<engine::Vector2> tile = FreeTile(fixture.board());
    ASSERT_TRUE(tile);
    // The level is read before the drop, while the piece is still the holder's first child.
    const int level =
        fixture.game().playDicePos->transform().GetChild(0)->gameObject().GetComponent<Dice>()->level;
    ASSERT_TRUE(RunnerSteps::Drop(fixture.runner(), *tile).ok());
    fixture.Seconds(1);
    const int score = fixture.game().GetScore();
    // A score of zero would prove nothing, because a fresh game also starts at zero.
    ASSERT_GT(score, 0);

    fixture.Relaunch();
    fixture.Seconds(0.7);
    ASSERT_TRUE(fixture.Find("resumeBtn")->activeSelf());
    ASSERT_TRUE(fixture.Tap("resumeBtn"));
    fixture.Seconds(0.5);
    EXPECT_FALSE(fixture.game().mainMenu->activeSelf());
    EXPECT_TRUE(fixture.game().isGameStarted);
    EXPECT_EQ(fixture.game().GetScore(), score);
    // The tile's float coordinates serve as array indices again. Its level must equal the dropped
    // piece's, which shows that the content was restored and not just the occupied flag.
    const BackgroundTile& restored =
        *fixture.board().allTiles[static_cast<size_t>(tile->x)][static_cast<size_t>(tile->y)];
    EXPECT_TRUE(restored.isOccupied);
    EXPECT_EQ(restored.tileLevel, level);
}

// Each control of the end-game panel reloads the scene: into a new game, or back to the menu.
TEST(SceneWiringTest, EndGameControlsLeaveTheGame) {
    const struct {
        const char* button;
        bool backToMenu;
    } cases[] = {{"RestartBtn", false}, {"GiveUpBtn", false}, {"HomeBtn", true}};
    // Each button gets its own fixture, since a tap leaves the scene in a different state.
    for (const auto& [button, backToMenu] : cases) {
        SCOPED_TRACE(button);
        GameFixture fixture({.launch = Launch::Returning});
        ASSERT_TRUE(fixture.StartNewGame());
        GameController& game = fixture.game();
        // Kept as a probe for the reload: the reference turns false once its controller is
        // destroyed. The plain reference game must not be used after the tap.
        const engine::Ref<GameController> before(&game);
        // Runs the ending directly, so the test needs no full board. The wait that follows gives
        // the panel time to accept a tap.
        game.StartRoutine(game.EndGame());
        fixture.Seconds(1.1);
        ASSERT_TRUE(fixture.Tap(button));
        fixture.Frames(1);

        GameController& reloaded = fixture.game();
        EXPECT_FALSE(before) << "the scene was not reloaded";
        // Home expects the menu and no running game; the other two expect a running game and no
        // menu.
        EXPECT_EQ(reloaded.mainMenu->activeSelf(), backToMenu);
        EXPECT_EQ(reloaded.isGameStarted, !backToMenu);
        EXPECT_FALSE(reloaded.endGameUI->activeSelf());
    }
}

}  // namespace
}  // namespace dice::testing
