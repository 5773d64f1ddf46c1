/*
 * Checks which dice SpawnPlayDice puts into the holder, how they fly in and when that leads to a
 * resume snapshot. Most tests start a game, then use Prepare to set the tile levels, empty the
 * holder and seed the generator, so that one call to SpawnPlayDice gives a repeatable result. The
 * holder has to be empty first, because a waiting piece makes the call do nothing. Final positions
 * and saves are checked only after enough frames for the fly-in to end.
 */
#include <set>
#include <string>
#include <vector>

#include "game/game/GameSceneTest.h"

namespace dice::testing {
namespace {

using engine::Vector3;
using Board5 = std::vector<std::vector<int>>;

// Column-major, as allTiles: board[x][y].
Board5 Filled(int level) { return Board5(5, std::vector<int>(5, level)); }

// Takes the board by value and returns the changed copy, so calls can be nested to place several
// dice.
Board5 With(Board5 board, int x, int y, int level) {
    board[x][y] = level;
    return board;
}

// Free tiles only on the dark squares of a chessboard: they touch diagonally, never side by side.
Board5 DiagonalHoles(int level) {
    Board5 board = Filled(level);
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            // Squares with an even x + y are freed, for example (1, 1), whose four neighbours have
            // odd sums and stay filled. That leaves 13 free tiles and no room for a pair.
            if ((x + y) % 2 == 0) board[x][y] = 0;
        }
    }
    return board;
}

class GameControllerSpawnTest : public GameSceneTest {
protected:
    // A running game with an empty holder, the board as given and the generator at `seed`.
    void Prepare(const Board5& levels, unsigned seed) {
        SetBoard(levels);
        EmptyHolder();
        // Seeding comes last because EmptyHolder runs a frame, and anything drawn in that frame
        // would shift the sequence the test relies on.
        engine::Random::InitState(seed);
    }

    // Works on a fresh data directory, where the first launch goes straight into a game. The
    // assertion leaves only this helper, not the test that called it.
    void StartedGame() {
        Launch();
        ASSERT_TRUE(game().isGameStarted);
        Seconds(0.5);
    }

    // Levels come in child order, so for a pair the first entry is the left die.
    static std::vector<int> HolderLevels() {
        std::vector<int> levels;
        for (engine::Transform* die : holder().transform().children()) {
            levels.push_back(die->gameObject().GetComponent<Dice>()->level);
        }
        return levels;
    }
};

// levelRange starts 10, 18, 24: with highest level 3 the draw is uniform over 0 to 23.
TEST_F(GameControllerSpawnTest, LevelsComeFromTheBucketsUpToTheHighestLevel) {
    StartedGame();
    std::set<int> draws;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        engine::Random::InitState(seed);
        // Takes the number the spawn is going to draw. Prepare then sets the same seed again, so
        // SpawnPlayDice starts from the same point in the sequence.
        const int e = engine::Random::Range(0, 24);
        draws.insert(e);
        Prepare(With(Filled(0), 2, 2, 3), seed);
        game().SpawnPlayDice(1);
        // The range starts are exclusive upper ends: 9 gives level 1, 10 and 17 give level 2, and
        // 18 gives level 3.
        const int expected = e < 10 ? 1 : (e < 18 ? 2 : 3);
        ASSERT_EQ(HolderLevels(), std::vector<int>{expected}) << "draw " << e;
    }
    // Shows that the 300 seeds hit each number from 0 to 23, so both sides of every bucket edge
    // were tried.
    EXPECT_EQ(draws.size(), 24u);
}

TEST_F(GameControllerSpawnTest, APairShowsTwoLevelsWithTheHigherOnTheLeft) {
    StartedGame();
    std::set<std::vector<int>> pairs;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Prepare(With(Filled(0), 0, 0, 4), seed);
        game().SpawnPlayDice(2);
        const std::vector<int> levels = HolderLevels();
        ASSERT_EQ(levels.size(), 2u);
        // Strictly greater, so a pair of equal levels fails as well as a pair in the wrong order.
        EXPECT_GT(levels[0], levels[1]);
        EXPECT_LE(levels[0], 4);
        pairs.insert(levels);
        Seconds(0.4);
        engine::Transform& left = *holder().transform().GetChild(0);
        engine::Transform& right = *holder().transform().GetChild(1);
        EXPECT_EQ(left.localPosition(), (Vector3{-0.5f, 0, 0}));
        EXPECT_EQ(right.localPosition(), (Vector3{0.5f, 0, 0}));
        EXPECT_EQ(left.localScale(), Vector3::one());
        EXPECT_EQ(right.localRotation(), engine::Quaternion::identity());
    }
    // Levels 1 to 4 allow six such pairs; seeing more than three shows that the draw really varies
    // with the seed.
    EXPECT_GT(pairs.size(), 3u);
}

struct SingleCase {
    const char* name;
    Board5 board;
    int expectedLevel;  // 0: any level the board allows
};

class SingleDieSpawnTest : public GameControllerSpawnTest,
                           public ::testing::WithParamInterface<SingleCase> {};

// A pair is asked for and a single die comes; an empty or six-only board must not redraw for ever.
TEST_P(SingleDieSpawnTest, APairRequestGivesOneDieAtTheCentre) {
    StartedGame();
    for (unsigned seed = 1; seed <= 20; ++seed) {
        Prepare(GetParam().board, seed);
        game().SpawnPlayDice(2);
        const std::vector<int> levels = HolderLevels();
        ASSERT_EQ(levels.size(), 1u) << "seed " << seed;
        // With 0 the level is left open, and only the number of dice and the position are checked.
        if (GetParam().expectedLevel > 0) {
            EXPECT_EQ(levels[0], GetParam().expectedLevel);
        }
        Seconds(0.4);
        // A single die rests in the middle of the holder, not at the half-unit offset used for the
        // dice of a pair.
        EXPECT_EQ(holder().transform().GetChild(0)->localPosition(), Vector3::zero());
    }
}

// Level 6 does not widen the draw: a board of sixes, or of sixes and ones, still gives level 1, as
// an empty board does.
INSTANTIATE_TEST_SUITE_P(
    Boards, SingleDieSpawnTest,
    ::testing::Values(SingleCase{"NoTwoAdjacentFreeTiles", DiagonalHoles(3), 0},
                      SingleCase{"HighestLevelOne", With(With(Filled(0), 1, 1, 1), 3, 3, 1), 1},
                      SingleCase{"EmptyBoard", Filled(0), 1},
                      SingleCase{"OnlySixes", With(With(Filled(0), 0, 0, 6), 4, 4, 6), 1},
                      SingleCase{"SixesAndOnes", With(With(Filled(0), 0, 0, 6), 4, 4, 1), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameControllerSpawnTest, NothingIsCreatedWhileAPieceWaits) {
    StartedGame();
    SetBoard(With(Filled(0), 2, 2, 4));
    ASSERT_EQ(holder().transform().childCount(), 1);
    engine::Transform* waiting = holder().transform().GetChild(0);
    // The scene-wide count also catches a die that was created but never attached to the holder.
    const size_t objects = scene().objects().size();
    for (const int times : {1, 2}) {
        game().SpawnPlayDice(times);
        EXPECT_EQ(holder().transform().childCount(), 1);
        EXPECT_EQ(holder().transform().GetChild(0), waiting);
    }
    EXPECT_EQ(scene().objects().size(), objects);
}

TEST_F(GameControllerSpawnTest, TheFlyInLocksThePieceAndEndsWithAResumeSnapshot) {
    StartedGame();
    Prepare(With(Filled(0), 2, 2, 4), 5);
    SaveManager::ClearJson(SaveType::ResumeBoard);
    // Raised by hand because the test calls SpawnPlayDice directly; the end of the fly-in is
    // expected to clear it.
    game().isSpawningPlayDice = true;
    game().SpawnPlayDice(1);
    // It starts small, below and right of its slot (its first step has already run).
    engine::Transform& die = *holder().transform().GetChild(0);
    EXPECT_GT(die.localPosition().x, 0.5f);
    EXPECT_LT(die.localPosition().y, -1.5f);
    EXPECT_LT(die.localScale().x, 0.5f);
    EXPECT_FALSE(grabArea().enabled());
    Frames(5);
    EXPECT_FALSE(grabArea().enabled());
    EXPECT_TRUE(game().isSpawningPlayDice);
    // The snapshot must wait for the landing, so the slot emptied above is still empty in
    // mid-flight.
    EXPECT_EQ(FileText(SaveType::ResumeBoard), "");

    Seconds(0.35);
    EXPECT_TRUE(grabArea().enabled());
    EXPECT_FALSE(game().isSpawningPlayDice);
    EXPECT_EQ(die.localPosition(), Vector3::zero());
    const auto board = SaveManager::LoadPlayBoard(SaveType::ResumeBoard);
    ASSERT_TRUE(board);
    // Saved tiles run column by column, so tile (2, 2) is entry 2 * 5 + 2 = 12.
    EXPECT_EQ((*board)[2 * 5 + 2].tileLevel, 4);
    const auto dice = SaveManager::LoadPlayDice(SaveType::ResumeDice);
    ASSERT_TRUE(dice);
    ASSERT_EQ(dice->size(), 1u);
    EXPECT_EQ((*dice)[0].diceLevel, die.gameObject().GetComponent<Dice>()->level);
}

TEST_F(GameControllerSpawnTest, AFlyInBehindTheMenuWritesNoResumeSnapshot) {
    // Makes this launch count as a later one, which stays at the menu instead of starting a game.
    PlayerInfo::GetFirstOpen();
    Launch();
    ASSERT_FALSE(game().isGameStarted);
    Prepare(With(Filled(0), 2, 2, 4), 5);
    game().SpawnPlayDice(2);
    Seconds(0.5);
    EXPECT_EQ(holder().transform().childCount(), 2);
    // The piece becomes grabbable as usual; only the saving depends on a started game.
    EXPECT_TRUE(grabArea().enabled());
    EXPECT_EQ(FileText(SaveType::ResumeBoard), "");
    EXPECT_FALSE(FileExists(SaveType::ResumeDice));
    EXPECT_FALSE(FileExists(SaveType::ResumeScore));
}

TEST_F(GameControllerSpawnTest, MarkersShowOverTheirTilesUntilStopped) {
    StartedGame();
    // The second argument picks the marker, so two tiles can be marked at the same time.
    game().PlayPlacableDiceAnim({1, 2, 0}, 0);
    game().PlayPlacableDiceAnim({2, 2, 0}, 1);
    EXPECT_TRUE(game().PlacableTile[0]->activeSelf());
    EXPECT_EQ(game().PlacableTile[1]->transform().position(), (Vector3{2, 2, 0}));
    game().StopPlacableDiceAnim();
    EXPECT_FALSE(game().PlacableTile[0]->activeSelf());
    EXPECT_FALSE(game().PlacableTile[1]->activeSelf());
}

}  // namespace
}  // namespace dice::testing
