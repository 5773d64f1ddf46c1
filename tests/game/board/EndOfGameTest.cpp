#include <string>
#include <vector>

#include "engine/time/Time.h"
#include "game/piece/PlayerControlFixture.h"

namespace dice::testing {
namespace {

// The end of a game is decided once, after every die of the piece has run its match check and no merge
// is left: a pair that completes a group on the last free tiles must not end the game.
class EndOfGameTest : public PlayerControlFixture {
protected:
    // By column x, then row y: no two orthogonal neighbours equal, except where a case says otherwise;
    // (3, 4) and (4, 4) are free for a flat pair dropped with its centre at (3.5, 4).
    static Levels FullBoardWithTwoFreeTiles() {
        Levels levels(kSide, std::vector<int>(kSide));
        for (int x = 0; x < kSide; ++x) {
            for (int y = 0; y < kSide; ++y) levels[x][y] = (x + 2 * y) % 5 + 1;
        }
        levels[3][4] = 0;
        levels[4][4] = 0;
        return levels;
    }

    // One end-game routine opens the panel by one easing step a frame; a second one would double them.
    static float PanelHeightAfterFramesOfOneRoutine(int frames) {
        float height = 0;
        float timer = 0;
        for (int i = 0; i <= frames; ++i) {
            timer += engine::Time::deltaTime();
            height += (1 - height) * std::min(timer, 1.0f);
        }
        return height;
    }
};

TEST_F(EndOfGameTest, APairWhoseSecondDieCompletesAGroupOnTheLastTilesPlaysOn) {
    StartNewGame();
    Levels levels = FullBoardWithTwoFreeTiles();
    // (4, 2) and (4, 3) hold a gathered pair of 4s that the right die, a 4, completes; the left die, a 2,
    // meets no equal neighbour and runs its check first, on a full board that holds no group yet.
    levels[4][3] = 4;
    ASSERT_EQ(levels[4][2], 4);
    Arrange(levels, {2, 4});
    ASSERT_EQ(PieceLevels(), (std::vector<int>{2, 4}));

    Drop(3.5f, 4);
    ASSERT_TRUE(RunUntil([] { return PieceReady(); }));

    EXPECT_FALSE(game().IsGameEnded());
    EXPECT_FALSE(game().endGameUI->activeSelf());
    EXPECT_TRUE(GameController::IsInputEnabled);
    EXPECT_EQ(tile(4, 4).tileLevel, 5);
    EXPECT_EQ(tile(3, 4).tileLevel, 2);
    EXPECT_FALSE(tile(4, 3).isOccupied);
    EXPECT_FALSE(tile(4, 2).isOccupied);
}

TEST_F(EndOfGameTest, APairThatFillsTheBoardWithoutAGroupEndsTheGameOnce) {
    StartNewGame();
    Arrange(FullBoardWithTwoFreeTiles(), {3, 4});
    Drop(3.5f, 4);
    ASSERT_TRUE(RunUntil([] { return game().IsGameEnded(); }));

    EXPECT_TRUE(game().endGameUI->activeSelf());
    EXPECT_FALSE(GameController::IsInputEnabled);
    constexpr int kFrames = 5;
    Frames(kFrames);
    EXPECT_NEAR(game().endGameUI->transform().localScale().y, PanelHeightAfterFramesOfOneRoutine(kFrames),
                1e-4f);
}

}  // namespace
}  // namespace dice::testing
