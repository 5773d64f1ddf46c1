/*
 * Checks the five by five board itself: how its tiles are laid out, named and looked up, and what
 * the board-wide queries answer. Most tests run a frame or StartWithEmptyBoard first and then
 * write tile fields such as isOccupied and tileLevel directly, so a query can be tried without
 * real dice. Loops over a plain k take k / 5 as the column and k % 5 as the row, the same
 * column-major order in which the tiles hang under the board. The mid-game and theme tests instead
 * set global state before the first frame, because the board reads it while it starts up.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Mathf.h"
#include "game/board/BoardFixture.h"

namespace dice::testing {
namespace {

using BoardGridTest = BoardFixture;

// One running index k follows both loops, so tile (x, y) must be child 5x + y of the board: (1, 0)
// is child 5 and (4, 4) is child 24. Saved boards rely on this order as well as on the names.
TEST_F(BoardGridTest, TilesSitAtTheirGridPointInColumnMajorOrderAndAreNamedByIt) {
    Frames(1);
    ASSERT_EQ(board().allTiles.size(), 5u);
    int k = 0;
    for (int x = 0; x < kSide; ++x) {
        ASSERT_EQ(board().allTiles[x].size(), 5u);
        for (int y = 0; y < kSide; ++y) {
            BackgroundTile& t = tile(x, y);
            const std::string& name = t.gameObject().name();
            EXPECT_EQ(name, "(" + std::to_string(x) + ".0, " + std::to_string(y) + ".0)");
            // In "(3.0, 4.0)" the column digit stands at index 1 and the row digit at index 6.
            // This holds only while both coordinates have a single digit.
            EXPECT_EQ(name[1] - '0', x);
            EXPECT_EQ(name[6] - '0', y);
            EXPECT_EQ(t.transform().position(),
                      engine::Vector3(static_cast<float>(x), static_cast<float>(y)));
            EXPECT_EQ(board().transform().GetChild(k++), &t.transform());
            // The saves and the dump write tiles by the position name of their world point.
            EXPECT_EQ(scene().Find(engine::Mathf::PositionText(t.transform().position())), &t.gameObject());
            // Everything else goes by the coordinates the board gave the tile.
            EXPECT_EQ(t.column, x);
            EXPECT_EQ(t.row, y);
            EXPECT_EQ(board().TileAt(x, y), &t);
        }
    }
    EXPECT_EQ(tile(0, 4).gameObject().name(), "(0.0, 4.0)");
}

// With all 25 tiles sharing one name, a lookup by name could not tell them apart. The three twos
// must still collect on (2, 0) as a three.
TEST_F(BoardGridTest, MergesGoByTheTilesCoordinatesWhateverTheirNames) {
    StartWithEmptyBoard();
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) tile(x, y).gameObject().setName("tile");
    }
    DropAndSettle({{0, 0, 2}, {1, 0, 2}, {2, 0, 2}});
    ExpectBoard({{2, 0, 3}});
}

// A point is matched after rounding to one decimal: 2.04 and 2.96 become 2.0 and 3.0 and hit a
// tile, while 2.06 becomes 2.1 and hits none. A point at -0.04 must still give column 0, so a
// negative zero may not spoil the match.
TEST_F(BoardGridTest, APointNamesTheTileWhoseCentreItShowsToOneDecimal) {
    Frames(1);
    const struct {
        engine::Vector3 point;
        int column;  // -1: no tile
        int row;
    } cases[] = {
        {{2, 3, 0}, 2, 3},      {{2.04f, 2.96f, 0}, 2, 3}, {{2.06f, 3, 0}, -1, 0}, {{2, 3.5f, 0}, -1, 0},
        {{-0.04f, 0, 0}, 0, 0}, {{-1, 0, 0}, -1, 0},       {{5, 4, 0}, -1, 0},     {{4, 4, 0}, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::Mathf::PositionText(c.point));
        // The conditional keeps tile() from being called with column -1, which stands for no tile.
        EXPECT_EQ(board().TileAtPoint(c.point), c.column < 0 ? nullptr : &tile(c.column, c.row));
    }
    EXPECT_EQ(board().TileAt(-1, 0), nullptr);
    EXPECT_EQ(board().TileAt(0, kSide), nullptr);
}

// The occupied tiles are filled column by column, so 12 of them are columns 0 and 1 plus (2, 0)
// and (2, 1), giving 12 / 25 = 0.48. No dice are placed, which shows that the ratio depends on
// isOccupied alone.
TEST_F(BoardGridTest, CoveredRatioCountsOccupiedTilesOutOf25) {
    StartWithEmptyBoard();
    const struct {
        int occupied;
        float ratio;
    } cases[] = {{0, 0.0f}, {1, 0.04f}, {12, 0.48f}, {25, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.occupied);
        for (int k = 0; k < 25; ++k) tile(k / 5, k % 5).isOccupied = k < c.occupied;
        // Exact: the end-of-game test compares the ratio with 1.0.
        EXPECT_EQ(board().GetTileCoveredRatio(), c.ratio);
    }
}

// The second one takes the die of the first, leaving (0, 0) without a child but still occupied.
// Counting children instead of the flag would give 1 / 25 here and let a full board look as if it
// had room.
TEST_F(BoardGridTest, ALentTileStillCountsAsOccupied) {
    StartWithEmptyBoard();
    DropAndSettle({{0, 0, 1}, {1, 0, 1}});
    ASSERT_EQ(tile(0, 0).transform().childCount(), 0);
    EXPECT_TRUE(tile(0, 0).isOccupied);
    EXPECT_EQ(board().GetTileCoveredRatio(), 2 / 25.0f);
}

// Tiles (0, 4) and (1, 0) are neighbours in column-major order, at k = 4 and k = 5, but not on the
// board. A check that walked a flat list would wrongly find a double spot there.
TEST_F(BoardGridTest, DoubleSpotNeedsTwoFreeTilesSideBySide) {
    StartWithEmptyBoard();
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> free;
        bool expected;
    } cases[] = {
        {"no free tile", {}, false},
        {"one free tile", {{2, 2}}, false},
        {"free tiles touching only diagonally", {{0, 0}, {1, 1}, {2, 0}}, false},
        {"end of a column and start of the next", {{0, 4}, {1, 0}}, false},
        {"two free tiles in a row", {{2, 2}, {3, 2}}, true},
        {"two free tiles in a column at the edge", {{4, 3}, {4, 4}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every tile is filled again first, so the free tiles of the previous case do not carry
        // over.
        for (int k = 0; k < 25; ++k) tile(k / 5, k % 5).isOccupied = true;
        for (const auto& [x, y] : c.free) tile(x, y).isOccupied = false;
        EXPECT_EQ(board().CheckDoubleSpot(), c.expected);
    }
}

// Sixes are skipped, not treated as a cap: 2, 6, 5, 3 gives 5, and a board with nothing but sixes
// gives 0, just like an empty one.
TEST_F(BoardGridTest, HighestTileLevelIgnoresSixes) {
    StartWithEmptyBoard();
    const struct {
        std::vector<int> levels;
        int expected;
    } cases[] = {{{}, 0}, {{6, 6, 6}, 0}, {{1}, 1}, {{2, 6, 5, 3}, 5}, {{6, 4}, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        for (int k = 0; k < 25; ++k) {
            // Tiles beyond the listed levels are set to 0, which wipes the levels of the case
            // before.
            tile(k / 5, k % 5).tileLevel = k < static_cast<int>(c.levels.size()) ? c.levels[k] : 0;
        }
        EXPECT_EQ(board().GetHighestTileLevel(), c.expected);
    }
}

// Children pile up on one tile across the passes, so the expected answer turns from true to false
// at the third child and stays false at the fourth. CheckLose is also true for an empty board, so
// a true result does not by itself mean that the board is full.
TEST_F(BoardGridTest, CheckLoseIsFalseOnlyWhileSomeTileHoldsAGroupOfThree) {
    StartWithEmptyBoard();
    for (int children = 0; children <= 4; ++children) {
        SCOPED_TRACE(children);
        engine::Transform& t = tile(3, 1).transform();
        while (t.childCount() < children) scene().CreateObject("die", &t);
        EXPECT_EQ(board().CheckLose(), children <= 2);
    }
}

// The 25 tiles are put under the board before the first frame, in the order in which the board
// will read them back. Levels k % 7 run through 0 to 6, so most misplacements would show up as a
// wrong level.
TEST_F(BoardGridTest, ABoardStartedMidGameReusesItsTilesAndDrawsNoOpening) {
    game().isMidGame = true;
    std::vector<engine::GameObject*> made;
    for (int k = 0; k < 25; ++k) {
        engine::GameObject* t = scene().Instantiate(TileTemplate());
        t->transform().SetParent(&board().transform(), true);
        t->setName("tile " + std::to_string(k));
        t->GetComponent<BackgroundTile>()->tileLevel = k % 7;
        made.push_back(t);
    }
    // A full second leaves the opening routine time to show itself if it had been started by
    // mistake.
    Seconds(1);
    for (int k = 0; k < 25; ++k) {
        BackgroundTile& t = tile(k / 5, k % 5);
        EXPECT_EQ(&t.gameObject(), made[k]);
        EXPECT_EQ(t.tileLevel, k % 7);
        // A tile level alone creates no die; restored tiles stay without children until something
        // builds their dice.
        EXPECT_EQ(t.transform().childCount(), 0);
    }
    EXPECT_EQ(board().transform().childCount(), 25);
    // The opening routine never ran: no opening phase, no first piece.
    EXPECT_FALSE(game().isGameStarting);
    EXPECT_EQ(holder().transform().childCount(), 0);
}

class BoardOpeningThemeTest : public BoardFixture, public ::testing::WithParamInterface<PlayerDiceTheme> {};

// The numeric value of the theme is the index into tileColor and diceColor, so the enum order and
// the asset arrays must stay in step. Faces have just two sprites, index 1 for Christmas and index
// 0 for the other themes.
TEST_P(BoardOpeningThemeTest, OpeningDiceAndTilesFollowTheDiceTheme) {
    const PlayerDiceTheme theme = GetParam();
    const auto themeIndex = static_cast<std::size_t>(theme);
    const bool christmas = theme == PlayerDiceTheme::Christmas;
    PlayerInfo::currentDiceTheme = theme;
    Frames(1);
    int dice = 0;
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            BackgroundTile& t = tile(x, y);
            SCOPED_TRACE(t.gameObject().name());
            EXPECT_EQ(t.gameObject().GetComponent<engine::SpriteRenderer>()->color(),
                      assets().tileColor[themeIndex]);
            // After one frame no pair has been gathered yet, so an occupied tile holds exactly one
            // die and a free one holds none.
            EXPECT_EQ(t.isOccupied, t.transform().childCount() == 1);
            if (!t.isOccupied) {
                EXPECT_EQ(t.tileLevel, 0);
                continue;
            }
            ++dice;
            ASSERT_TRUE(t.tileLevel == 1 || t.tileLevel == 2) << t.tileLevel;
            engine::GameObject& die = t.transform().GetChild(0)->gameObject();
            const DiceSprite& entry = assets().diceSprites[t.tileLevel - 1];
            EXPECT_EQ(Dice::FaceOf(die)->sprite(), entry.diceSprite[christmas ? 1 : 0]);
            EXPECT_EQ(die.GetComponent<engine::SpriteRenderer>()->color(), entry.diceColor[themeIndex]);
            const engine::Sprite* snow = Dice::SnowOf(die)->sprite();
            if (christmas) {
                EXPECT_NE(std::find(assets().snow.begin(), assets().snow.begin() + 6, snow),
                          assets().snow.begin() + 6);
            } else {
                EXPECT_EQ(snow, nullptr);
            }
        }
    }
    // Guards against an opening without dice, for which the checks inside the loop would pass
    // without testing a die.
    EXPECT_GT(dice, 0);
}

// The last argument turns the theme's member name into the test name, so each name must be unique
// and usable as part of an identifier.
INSTANTIATE_TEST_SUITE_P(AllThemes, BoardOpeningThemeTest,
                         ::testing::Values(PlayerDiceTheme::Classic, PlayerDiceTheme::Oceanic,
                                           PlayerDiceTheme::Classic2, PlayerDiceTheme::Christmas),
                         [](const auto& info) { return std::string(MemberName(info.param)); });

}  // namespace
}  // namespace dice::testing
