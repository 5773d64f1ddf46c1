#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BoardFixture.h"

namespace dice::testing {
namespace {

using MergeTest = BoardFixture;

// Level word index x + 2y, so no two orthogonal neighbours are equal: a full board without any group.
int NoGroupLevel(int x, int y) { return (x + 2 * y) % 5 + 1; }

// One row of the score table: n equal dice of the given level must earn the given points in a
// single merge.
struct BasePointsCase {
    int level;
    int n;
    int points;
};

class MergeBasePointsTest : public BoardFixture, public ::testing::WithParamInterface<BasePointsCase> {};

// n - 1 equal dice around (2, 2) that do not touch each other, then the last one in the middle.
TEST_P(MergeBasePointsTest, AGroupScoresTruncatedLevelTimes2Point2TimesItsSize) {
    const BasePointsCase c = GetParam();
    StartWithEmptyBoard();
    const PlacedDie around[] = {{1, 2, c.level}, {3, 2, c.level}, {2, 1, c.level}, {2, 3, c.level}};
    // Takes the first n - 1 of four neighbours, so n may be at most 5. They touch one another only
    // diagonally, so nothing gathers before the middle die arrives.
    DropAndSettle(std::vector<PlacedDie>(around, around + c.n - 1));
    DropAndSettle({{2, 2, c.level}});

    EXPECT_EQ(handed, (std::vector<HandedChain>{{c.points, 1}}));
    EXPECT_EQ(game().GetLerpScore(), c.points);
    // The group collects on the last tile; sixes vanish without a new die.
    if (c.level < 6) {
        ExpectBoard({{2, 2, c.level + 1}});
    } else {
        ExpectBoard({});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MergeBasePointsTest,
    ::testing::Values(BasePointsCase{1, 3, 6}, BasePointsCase{2, 3, 13}, BasePointsCase{3, 3, 19},
                      BasePointsCase{4, 3, 26}, BasePointsCase{5, 3, 33}, BasePointsCase{6, 3, 39},
                      BasePointsCase{1, 4, 8}, BasePointsCase{2, 4, 17}, BasePointsCase{3, 4, 26},
                      BasePointsCase{6, 4, 52}, BasePointsCase{1, 5, 11}, BasePointsCase{4, 5, 44},
                      BasePointsCase{6, 5, 66}),
    [](const auto& info) {
        // Gives names such as Level2Of3; the pair of level and size must be unique in the table.
        return "Level" + std::to_string(info.param.level) + "Of" + std::to_string(info.param.n);
    });

// Where a group ends up depends on the order of the drops, not on its shape: the same three twos
// collect on (2, 0) or (1, 0), whichever was dropped last. In the joined case, (1, 0) already
// holds two ones, so the die on (2, 0) makes four: 1 x 2.2 x 4 = 8.8, cut to 8.
TEST_F(MergeTest, GroupsCollectOnTheTileWhoseCheckRanLastAndFreeTheirSourceTiles) {
    const struct {
        const char* what;
        std::vector<PlacedDie> drops;
        std::vector<PlacedDie> after;
        int points;
    } cases[] = {
        {"three in a row, the last at one end", {{0, 0, 2}, {1, 0, 2}, {2, 0, 2}}, {{2, 0, 3}}, 13},
        {"three in a row, the last in the middle", {{0, 0, 2}, {2, 0, 2}, {1, 0, 2}}, {{1, 0, 3}}, 13},
        {"a third die meeting a lent tile", {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {{0, 1, 2}}, 6},
        {"a gathered pair and a single die joined at once",
         {{0, 0, 1}, {1, 0, 1}, {3, 0, 1}, {2, 0, 1}},
         {{2, 0, 2}},
         8},
        {"three sixes", {{0, 0, 6}, {1, 0, 6}, {2, 0, 6}}, {}, 39},
        {"unequal neighbours", {{0, 0, 1}, {1, 0, 2}, {2, 0, 1}}, {{0, 0, 1}, {1, 0, 2}, {2, 0, 1}}, 0},
    };
    StartWithEmptyBoard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one board, so both the dice and the recorded chains of the previous case
        // have to go.
        ClearBoard();
        handed.clear();
        DropAndSettle(c.drops);
        ExpectBoard(c.after);
        if (c.points > 0) {
            EXPECT_EQ(handed, (std::vector<HandedChain>{{c.points, 1}}));
        } else {
            EXPECT_TRUE(handed.empty());
        }
    }
    // Scored merges are heard.
    EXPECT_NE(scene().Find("Sound"), nullptr);
}

// Follows one die through two moves. After the first pair, (0, 0) is occupied at level 1 without a
// child and points to (1, 0), while the taker has no link of its own.
TEST_F(MergeTest, ALentTileNamesTheTileThatTookItsDie) {
    StartWithEmptyBoard();
    DropAndSettle({{0, 0, 1}, {1, 0, 1}});
    EXPECT_EQ(tile(1, 0).transform().childCount(), 2);
    EXPECT_EQ(tile(0, 0).transform().childCount(), 0);
    EXPECT_TRUE(tile(0, 0).isOccupied);
    EXPECT_EQ(tile(0, 0).tileLevel, 1);
    EXPECT_EQ(tile(0, 0).finalTile, &tile(1, 0).gameObject());
    EXPECT_FALSE(tile(1, 0).finalTile);
    // The gathered die becomes the last child and keeps its world position until a merge slides it in.
    EXPECT_EQ(tile(1, 0).transform().GetChild(1)->position(), tile(0, 0).transform().position());

    // The third die pulls both dice held by (1, 0) through the lent tile's link, before any merge.
    Drop(0, 1, 1);
    // Long enough for the match check to gather the dice, but too short for the merge to finish,
    // so the three children can still be counted.
    Seconds(0.1);
    ASSERT_EQ(tile(0, 1).transform().childCount(), 3);
    EXPECT_EQ(tile(1, 0).transform().childCount(), 0);
    // The link is moved on to the new holder. If it still named (1, 0), the next check through
    // this tile would look for dice on a tile that has none.
    EXPECT_EQ(tile(0, 0).finalTile, &tile(0, 1).gameObject());
    RunUntilIdle();
    ExpectBoard({{0, 1, 2}});
}

// The neighbour (0, 0) matches by level, but its link leads back to the checking tile. The dice
// must not be taken a second time, and a pair checked again must not be queued as a group.
TEST_F(MergeTest, ACheckMeetingANeighbourLentToItselfTakesNothingThroughThatLink) {
    StartWithEmptyBoard();
    DropAndSettle({{0, 0, 1}, {1, 0, 1}});
    ASSERT_EQ(tile(0, 0).finalTile, &tile(1, 0).gameObject());

    tile(1, 0).MatchCheck();
    EXPECT_EQ(tile(1, 0).transform().childCount(), 2);
    EXPECT_EQ(tile(0, 0).transform().childCount(), 0);
    EXPECT_EQ(tile(0, 0).finalTile, &tile(1, 0).gameObject());
    EXPECT_TRUE(board().mergeStack.empty());
}

// A merge finds the tiles to free by the world positions of the dice. The die at (0, 1) frees that
// tile although no link was set, and the one at (7, -2) frees nothing yet still counts: three ones
// earn 6.
TEST_F(MergeTest, AGroupDieWhosePositionNamesNoTileIsMergedWithoutFreeingAnything) {
    StartWithEmptyBoard();
    BackgroundTile& t = tile(0, 0);
    t.tileLevel = 1;
    t.isOccupied = true;
    for (engine::Vector3 at : {engine::Vector3{0, 0}, engine::Vector3{0, 1}, engine::Vector3{7, -2}}) {
        // Passing true keeps the world position while the die changes parent; the test depends on
        // those positions staying as given.
        NewDie(1, at)->transform().SetParent(&t.transform(), true);
    }
    tile(0, 1).isOccupied = true;
    tile(0, 1).tileLevel = 1;
    t.MatchCheck();
    RunUntilIdle();
    ExpectBoard({{0, 0, 2}});
    EXPECT_EQ(handed, (std::vector<HandedChain>{{6, 1}}));
}

// Tried with level 0 and level 3, to show that the old tile level is kept as it was and not reset.
// The tile becomes occupied all the same.
TEST_F(MergeTest, AFaceThatIsNoLevelWordLeavesTheTileLevel) {
    StartWithEmptyBoard();
    engine::Sprite star;
    star.name = "Star";
    for (int level : {0, 3}) {
        SCOPED_TRACE(level);
        ClearBoard();
        tile(4, 4).tileLevel = level;
        engine::GameObject* die = NewDie(1, tile(4, 4).transform().position());
        Dice::FaceOf(*die)->setSprite(&star);
        tile(4, 4).setDiceToTile(die);
        EXPECT_EQ(tile(4, 4).tileLevel, level);
        EXPECT_TRUE(tile(4, 4).isOccupied);
        RunUntilIdle();
    }
}

TEST_F(MergeTest, AChainIsHandedOverOnceWithBonusesOnlyAfterAScoreGoal) {
    const struct {
        int scoreMarkCount;
        int chainLength;
        int points;
        int shift;  // of the whole arrangement, right and up
    } cases[] = {{0, 2, 6 + 13, 0},
                 {2, 2, 6 + 13 + 12, 0},
                 {0, 3, 6 + 13 + 19, 0},
                 {2, 3, 6 + 13 + 12 + 19 + 36, 0},
                 {0, 2, 6 + 13, 2}};
    StartWithEmptyBoard();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scoreMarkCount) + " goals, chain of " + std::to_string(c.chainLength) +
                     " at (" + std::to_string(2 + c.shift) + ", " + std::to_string(2 + c.shift) + ")");
        ClearBoard();
        handed.clear();
        game().scoreMarkCount = c.scoreMarkCount;
        // Pairs around (2, 2) of levels 1, 2 (and 3), each pair gathered onto the tile next to (2, 2).
        std::vector<PlacedDie> pairs = {{2, 0, 1}, {2, 1, 1}, {0, 2, 2}, {1, 2, 2}};
        if (c.chainLength == 3) pairs.insert(pairs.end(), {{4, 2, 3}, {3, 2, 3}});
        for (PlacedDie& die : pairs) die = {die.x + c.shift, die.y + c.shift, die.level};
        DropAndSettle(pairs);
        const int scoreBefore = game().GetLerpScore();
        const int last = 2 + c.shift;
        DropAndSettle({{last, last, 1}});

        EXPECT_EQ(handed, (std::vector<HandedChain>{{c.points, c.chainLength}}));
        EXPECT_EQ(game().GetLerpScore() - scoreBefore, c.points);
        ExpectBoard({{last, last, 1 + c.chainLength}});
        // The praise rose from the tile of the chain's last merge.
        const engine::Vector3 tileOnScreen =
            engine::Camera::main()->WorldToScreenPoint(tile(last, last).transform().position());
        const engine::Vector2 praise =
            game().comboScoreTxt->gameObject().GetComponent<engine::RectTransform>()->screenPosition();
        EXPECT_NEAR(praise.x, tileOnScreen.x, 0.01f);
        EXPECT_NEAR(praise.y - tileOnScreen.y, 50 * engine::Canvas::scaleFactor(), 0.5f);
    }
}

// The dice are laid out by hand and all tiles are checked in one go, so that both groups are
// queued before the first merge runs.
TEST_F(MergeTest, MergesQueuedTogetherRunLastPushedFirstAsOneChain) {
    StartWithEmptyBoard();
    game().scoreMarkCount = 1;
    // Both groups are completed by one check pass, column 0 first; the later one merges first and the
    // earlier one earns the chain bonus: 13, then 6 + 3.
    for (int y = 0; y < 3; ++y) {
        for (int x : {0, 4}) {
            tile(x, y).tileLevel = x == 0 ? 1 : 2;
            tile(x, y).isOccupied = true;
            NewDie(tile(x, y).tileLevel, tile(x, y).transform().position())
                ->transform()
                .SetParent(&tile(x, y).transform(), true);
        }
    }
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) tile(x, y).MatchCheck();
    }
    // Two groups leave four entries, because the pass completes each group at its middle tile and
    // again at its last one, which takes all three dice over. The extra entries must add neither
    // points nor length: the chain below counts two merges.
    EXPECT_EQ(board().mergeStack.size(), 4u);
    RunUntilIdle();
    EXPECT_EQ(handed, (std::vector<HandedChain>{{22, 2}}));
    ExpectBoard({{0, 2, 2}, {4, 2, 3}});
}

TEST_F(MergeTest, AFinishedChainAsksForTheNextPieceOnlyForAnEmptyHolderInAStartedGame) {
    // A single die comes when a draw up to 250 times the covered share of the board passes 65.
    const struct {
        const char* what;
        bool started;
        bool pieceWaiting;
        int otherDice;  // besides the group, in the top rows, none of them equal neighbours
        unsigned seed;  // the generator's state as the group is dropped
        int holderDice;
    } cases[] = {
        {"empty holder in a started game: a pair on a nearly empty board", true, false, 0, 7, 2},
        {"a piece is waiting", true, true, 0, 7, 1},
        {"no game started", false, false, 0, 7, 0},
        {"eight of 25 tiles covered: a single, from a draw up to 80 past 65 (twice the share never passes)",
         true, false, 7, 4, 1},
    };
    StartWithEmptyBoard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearBoard();
        for (engine::Transform* die : holder().transform().children()) scene().Destroy(&die->gameObject());
        if (c.pieceWaiting) NewDie(1)->transform().SetParent(&holder().transform(), false);
        Frames(1);
        game().isGameStarted = c.started;
        for (int i = 0; i < c.otherDice; ++i) {
            const int x = i % kSide;
            const int y = kSide - 1 - i / kSide;
            DropAndSettle({{x, y, NoGroupLevel(x, y)}});
        }
        engine::Random::InitState(c.seed);
        DropAndSettle({{0, 0, 2}, {1, 0, 2}, {2, 0, 2}});
        EXPECT_EQ(holder().transform().childCount(), c.holderDice);
    }
}

// The text also serves as the test name, so it may hold only letters, digits and underscores.
// groupBeside asks for a gathered pair next to the last tile, and ends is the expected outcome.
struct LastTileCase {
    const char* what;
    int lastLevel;
    bool groupBeside;
    bool ends;
};

class MergeEndOfGameTest : public BoardFixture, public ::testing::WithParamInterface<LastTileCase> {};

TEST_P(MergeEndOfGameTest, FillingTheLastTileEndsTheGameUnlessItCompletesAGroup) {
    const LastTileCase c = GetParam();
    StartWithEmptyBoard();
    GameController::IsInputEnabled.ReleaseAll();
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            if (x == 4 && y == 4) continue;
            // With the group, (2, 4) matches (3, 4) and the two gather into a pair beside the last tile.
            DropAndSettle({{x, y, c.groupBeside && x == 2 && y == 4 ? 2 : NoGroupLevel(x, y)}});
        }
    }
    ASSERT_FALSE(game().IsGameEnded());
    DropAndSettle({{4, 4, c.lastLevel}});

    EXPECT_EQ(game().IsGameEnded(), c.ends);
    EXPECT_EQ(game().endGameUI->activeSelf(), c.ends);
    EXPECT_EQ(static_cast<bool>(GameController::IsInputEnabled), !c.ends);
    if (c.groupBeside) {
        EXPECT_EQ(tile(4, 4).tileLevel, 3);
        EXPECT_FALSE(tile(3, 4).isOccupied);
        EXPECT_FALSE(tile(2, 4).isOccupied);
    }
}

INSTANTIATE_TEST_SUITE_P(LastTile, MergeEndOfGameTest,
                         ::testing::Values(LastTileCase{"NoEqualNeighbour", 3, false, true},
                                           LastTileCase{"FormingOnlyAPair", 2, false, true},
                                           LastTileCase{"CompletingAGroupOfThree", 2, true, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// After a restart the game is under way while the opening still settles. A piece dropped then finds the
// board merging, so it leaves the next piece to the merge queue, which must hand it out once settled.
TEST_F(MergeTest, APieceDroppedWhileTheOpeningSettlesIsFollowedByTheNextPiece) {
    Frames(1);
    game().isGameStarted = true;
    ClearBoard();
    // Three ones collect on (2, 0) and become a two, which takes the pair of twos above it: two merges,
    // longer than the opening's wait before the first piece.
    const PlacedDie opening[] = {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {2, 1, 2}, {2, 2, 2}};
    // Sets the flag, the level and the die together, because the match check reads all three.
    // Nothing is checked here; that is left to the opening routine already under way.
    for (const PlacedDie& d : opening) {
        BackgroundTile& t = tile(d.x, d.y);
        t.isOccupied = true;
        t.tileLevel = d.level;
        NewDie(d.level, t.transform().position())->transform().SetParent(&t.transform(), true);
    }
    // The limit of 200 frames turns a piece that never comes into a failed check instead of an
    // endless loop.
    for (int frame = 0; frame < 200 && holder().transform().childCount() == 0; ++frame) Frames(1);
    ASSERT_EQ(holder().transform().childCount(), 1);
    ASSERT_TRUE(game().isGameStarting) << "the first piece must arrive while the opening still merges";

    game().isMidGame = true;
    game().isSpawningPlayDice = true;
    // Takes the waiting die out of the holder and puts it in a corner away from the merging dice,
    // so it joins none of their groups. The holder is now empty while the opening still settles.
    tile(4, 4).setDiceToTile(&holder().transform().GetChild(0)->gameObject());
    RunUntilIdle();

    EXPECT_FALSE(game().isGameStarting);
    // Three ones make a two on (2, 0), and that two with the pair above it makes a three, so both
    // merges have run.
    EXPECT_EQ(tile(2, 0).tileLevel, 3);
    // Either a single die or a pair may come next, so only an empty holder is a failure.
    EXPECT_GT(holder().transform().childCount(), 0);
}

// Opening merges change the board but give nothing: no chain, combo, score or sound. The first
// piece follows about 30 frames after the dice have gathered, and there must be just one.
TEST_F(MergeTest, OpeningGroupsMergeSilentlyBeforeASingleFirstPiece) {
    Frames(1);
    ASSERT_TRUE(game().isGameStarting);
    // Replace the random opening with three level-1 dice in a row, laid out as the tiles draw them.
    ClearBoard();
    for (int x = 0; x < 3; ++x) {
        BackgroundTile& t = tile(x, 0);
        t.isOccupied = true;
        t.tileLevel = 1;
        NewDie(1, t.transform().position())->transform().SetParent(&t.transform(), true);
    }
    int frame = 0;
    // A value of -1 means not seen yet. The loop ends once both events have been seen or after 200
    // frames, and the checks below fail if either is missing.
    int gatheredAt = -1;
    int firstPieceAt = -1;
    bool startingWhileMerging = false;
    while (frame < 200 && (gatheredAt < 0 || firstPieceAt < 0)) {
        Frames(1);
        ++frame;
        if (gatheredAt < 0 && tile(2, 0).transform().childCount() == 3) gatheredAt = frame;
        if (firstPieceAt < 0 && holder().transform().childCount() > 0) firstPieceAt = frame;
        // Remembers whether the merge and the opening phase overlapped in any frame, since both
        // flags are off again by the time the loop's results are checked.
        startingWhileMerging |= tile(2, 0).isMerging && game().isGameStarting;
    }
    ASSERT_GE(gatheredAt, 0);
    // Allows one frame either way, as both events are noticed only at the end of a frame.
    EXPECT_NEAR(firstPieceAt - gatheredAt, 30, 1);
    EXPECT_TRUE(startingWhileMerging);
    RunUntilIdle();

    ExpectBoard({{2, 0, 2}});
    EXPECT_FALSE(game().isGameStarting);
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(board().comboScore, 0);
    EXPECT_EQ(game().GetLerpScore(), 0);
    EXPECT_EQ(scene().Find("Sound"), nullptr);
    EXPECT_EQ(holder().transform().childCount(), 1);
    EXPECT_TRUE(game().resumeBtn->GetComponent<engine::Button>()->interactable());
    EXPECT_TRUE(game().newGameBtn->GetComponent<engine::Button>()->interactable());
}

}  // namespace
}  // namespace dice::testing
