/*
 * Plays the bomb power-up in a whole running game and checks what one blown-up die changes. The
 * fixture tests resume a known save, press Bomb to enter the phase, touch a world point and let
 * game time pass, then compare three views of the result: the tiles and the dice under them, the
 * dumped power-up state, and the stored charge count with its label. The order matters: the phase
 * has to be entered before a touch can pick a die, and the explosion takes several tenths of a
 * second, so the tile fields are read after a wait. The parameterized suites cover touches that
 * miss and panels opened in the middle of the phase. ChargeText is checked on its own, without a
 * game.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/CircleCollider2D.h"
#include "engine/ui/RectTransform.h"
#include "game/ChargeText.h"
#include "game/powerups/PowerUpFixture.h"
#include "persistence/PlayerInfo.h"
#include "powerups/DestroyableDice.h"

namespace dice::testing {
namespace {

// A three at (1, 1), a pair of fives gathered at the top, and room elsewhere.
PowerUpSetup Scattered(int bombCount = 2) {
    PowerUpSetup setup;
    setup.board[1][1] = 3;
    setup.board[3][4] = 5;
    setup.board[4][4] = 5;
    // The second target. It has no equal neighbour, so it stays alone on its tile, and a test can
    // pick it or expect it untouched while the three at (1, 1) plays the other part.
    setup.board[0][4] = 1;
    setup.piece = {2};
    setup.bombCount = bombCount;
    return setup;
}

class BombAbilityTest : public PowerUpTest {
protected:
    // Counts die objects, not occupied tiles. The gathered fives are both children of one tile, so
    // that tile adds 2 and the other adds 0; the Scattered board gives 1 + 2 + 1 = 4.
    int BoardDice() const {
        int count = 0;
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 5; ++y) count += tile(x, y).transform().childCount();
        }
        return count;
    }
    // Counts the board dice that carry a collider at this moment. The tests expect one on each
    // board die during the phase and 0 once it is over, so a leftover collider shows up here.
    int Colliders() const {
        int count = 0;
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 5; ++y) {
                for (const engine::Transform* die : tile(x, y).transform().children()) {
                    count += die->gameObject().GetComponent<engine::CircleCollider2D>() ? 1 : 0;
                }
            }
        }
        return count;
    }
    // Presses Bomb and lets the panel grow.
    void EnterPhase() {
        // A failed ASSERT returns from this helper and not from the calling test, which then goes
        // on with its own checks.
        ASSERT_TRUE(fixture_.Tap("BombBtn"));
        fixture_.Seconds(0.3);
        ASSERT_TRUE(PowerUps()["bombPhase"]);
    }
};

TEST_F(BombAbilityTest, APickedDieIsBlownUpAndItsTileEmptiedForOneCharge) {
    Resume(Scattered());
    // Taken before the drop, so the numbers run 4, then 5 with the two at (2, 2), which has no
    // equal neighbour to merge with, then 4 again once the three is gone.
    const int dice = BoardDice();
    Drop(2, 2);
    ASSERT_TRUE(Settle());
    // The drop must have filled the undo slots first, or the later checks that the bomb empties
    // them would prove nothing.
    ASSERT_TRUE(Interactable("UndoBtn"));

    EnterPhase();
    EXPECT_FALSE(GameController::IsInputEnabled);
    EXPECT_EQ(PowerUps()["destroyableDice"], dice + 1);
    EXPECT_EQ(Colliders(), dice + 1);
    EXPECT_EQ(fixture_.Find("bombPhaseUI")->transform().localScale(), engine::Vector3::one());
    EXPECT_FALSE(Interactable("UndoBtn"));

    TouchWorld(1, 1);
    ASSERT_NE(fixture_.Find("Bomb"), nullptr);
    EXPECT_TRUE(PowerUps()["destroyingDie"]);
    // The undo slots go at once: a destruction cannot be taken back.
    EXPECT_FALSE(SaveManager::CheckJson());
    // A look at the middle of the explosion: the bomb is already turning, but the tile still holds
    // its three. The tile is emptied later, by the check at 0.2 + 0.5 = 0.7 seconds.
    fixture_.Seconds(0.2);
    EXPECT_NE(fixture_.Find("Bomb")->transform().rotation(), engine::Quaternion::identity());
    EXPECT_EQ(tile(1, 1).tileLevel, 3);
    fixture_.Seconds(0.5);
    EXPECT_EQ(fixture_.Find("Bomb"), nullptr);
    EXPECT_EQ(tile(1, 1).tileLevel, 0);
    EXPECT_FALSE(tile(1, 1).isOccupied);
    EXPECT_EQ(tile(1, 1).transform().childCount(), 0);
    EXPECT_EQ(BoardDice(), dice);
    // One of two charges is spent, and both the label and the stored preference have to say so.
    EXPECT_EQ(Text("BombCountTxt"), "1");
    EXPECT_EQ(fixture_.preferences().GetInt("BombCount"), 1);
    EXPECT_TRUE(GameController::IsInputEnabled);
    EXPECT_FALSE(PowerUps()["bombPhase"]);
    EXPECT_EQ(PowerUps()["destroyableDice"], 0);
    EXPECT_EQ(Colliders(), 0);
    EXPECT_FALSE(Interactable("UndoBtn"));
    EXPECT_NE(fixture_.Find("DiceBreakParticle"), nullptr);
    EXPECT_EQ(EventsNamed("Power_Up_Bomb_Used"), 1);
    // Nothing is left to take back after a bomb.
    game().Undo();
    // Exactly one warning can be expected because Resume clears the log capture as its last step.
    EXPECT_EQ(engine::Log::Count(engine::Log::Level::Warning, "Unable to undo"), 1);
    EXPECT_EQ(BoardDice(), dice);
    // The closed banner is flat, not gone: the height scale is 0 while the width stays 1. It can
    // therefore still be found by name.
    EXPECT_EQ(fixture_.Find("bombPhaseUI")->transform().localScale(), (engine::Vector3{1, 0, 0}));

    // The break particle removes itself once its shards are gone, and the piece can be dropped again.
    fixture_.Seconds(1);
    EXPECT_EQ(fixture_.Find("DiceBreakParticle"), nullptr);
    // Dropping onto the blown-up tile itself shows that it takes a die again, and that the new
    // drop gives Undo something to take back.
    Drop(1, 1);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(tile(1, 1).isOccupied);
    EXPECT_TRUE(Interactable("UndoBtn"));
}

// The stored count goes from 1 to 0, and the label then reads plus instead of the number 0.
TEST_F(BombAbilityTest, TheLastChargeShowsPlus) {
    Resume(Scattered(1));
    EnterPhase();
    TouchWorld(0, 4);
    fixture_.Seconds(0.8);
    EXPECT_EQ(tile(0, 4).tileLevel, 0);
    EXPECT_EQ(Text("BombCountTxt"), "+");
    EXPECT_EQ(PlayerInfo::GetBombCount(), 0);
}

TEST_F(BombAbilityTest, PressingBombAgainLeavesThePhaseForFree) {
    Resume(Scattered());
    const Grid board = Levels();
    EnterPhase();
    // The same button leads in and out of the phase. Leaving this way must undo all that entering
    // set up (input hold, pickable list, colliders, banner) and keep both charges.
    ASSERT_TRUE(fixture_.Tap("BombBtn"));
    fixture_.Seconds(0.3);
    EXPECT_FALSE(PowerUps()["bombPhase"]);
    EXPECT_TRUE(GameController::IsInputEnabled);
    EXPECT_EQ(PowerUps()["destroyableDice"], 0);
    EXPECT_EQ(Colliders(), 0);
    EXPECT_EQ(fixture_.Find("bombPhaseUI")->transform().localScale(), (engine::Vector3{1, 0, 0}));
    EXPECT_EQ(Levels(), board);
    EXPECT_EQ(PlayerInfo::GetBombCount(), 2);
    EXPECT_EQ(Text("BombCountTxt"), "2");
}

// The player sees which dice the bomb can take and how to back out, and the score stays in view.
TEST_F(BombAbilityTest, ThePickableDicePulseAndTheBannerSaysHowToLeaveBesideTheScore) {
    Resume(Scattered());
    // Keeps each die's transform with its scale before the phase. The raw pointers hold because no
    // die is picked, dropped or merged in this test.
    std::vector<std::pair<engine::Transform*, engine::Vector3>> dice;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            for (engine::Transform* die : tile(x, y).transform().children())
                dice.emplace_back(die, die->localScale());
        }
    }
    ASSERT_FALSE(dice.empty());
    EnterPhase();
    // Keeps the highest swell of each die over 60 frames, since a single frame could catch the
    // pulse near its resting size. Dividing by the die's own resting scale makes the limit
    // relative: a die resting at 0.8 has to pass 0.84.
    std::vector<float> largest(dice.size(), 0);
    for (int frame = 0; frame < 60; ++frame) {
        fixture_.Frames(1);
        for (size_t i = 0; i < dice.size(); ++i)
            largest[i] = std::max(largest[i], dice[i].first->localScale().x / dice[i].second.x);
    }
    for (const float swell : largest) EXPECT_GT(swell, 1.05f);

    EXPECT_TRUE(Shown("bombPhaseCancelTxt"));
    EXPECT_EQ(Text("bombPhaseCancelTxt"), "Tap Bomb again to cancel");
    const engine::Rect banner = fixture_.Find<engine::RectTransform>("bombPhaseUI")->screenRect();
    for (const char* part : {"HighScorePill", "ScoreRibbon", "BombBtn"}) {
        const engine::Rect r = fixture_.Find<engine::RectTransform>(part)->screenRect();
        // Two rectangles overlap when each begins before the other ends on both axes. The
        // comparisons are strict, so shared edges are allowed: a banner ending at x = 100 does not
        // overlap a part starting at 100.
        EXPECT_FALSE(banner.x < r.xMax() && r.x < banner.xMax() && banner.y < r.yMax() && r.y < banner.yMax())
            << part;
    }

    ASSERT_TRUE(fixture_.Tap("BombBtn"));
    fixture_.Seconds(0.3);
    // The pulse must not leave a die slightly swollen: after the phase each one is back at the
    // scale noted before it.
    for (const auto& [die, rest] : dice) EXPECT_EQ(die->localScale(), rest);
}

TEST(ChargeTextTest, CountsPastTwoDigitsReadNinetyNinePlus) {
    // The boundary lies between 99, shown as it is, and 100, shown as 99+. In the last row the two
    // counts disagree, cached 5 and stored 0, and the stored zero decides: the text is a plus.
    const struct {
        int cached;
        int stored;
        const char* text;
    } cases[] = {{3, 3, "3"},       {99, 99, "99"},      {100, 100, "99+"},
                 {128, 128, "99+"}, {9999, 9999, "99+"}, {5, 0, "+"}};
    for (const auto& c : cases) EXPECT_EQ(ChargeText(c.cached, c.stored), c.text) << c.cached;
}

// Crosses the same boundary in play: 100 - 1 = 99, so the label has to change although the count
// falls by just one.
TEST_F(BombAbilityTest, AThreeDigitCountShowsNinetyNinePlusUntilItDropsToTwoDigits) {
    Resume(Scattered(100));
    EXPECT_EQ(Text("BombCountTxt"), "99+");
    EnterPhase();
    TouchWorld(0, 4);
    fixture_.Seconds(0.8);
    EXPECT_EQ(PlayerInfo::GetBombCount(), 99);
    EXPECT_EQ(Text("BombCountTxt"), "99");
}

// Touches during the bomb phase that are over no board die: nothing is picked, the phase goes on.
struct MissCase {
    const char* name;
    float x;
    float y;
};

class BombMissTest : public BombAbilityTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(BombMissTest, ATouchOverNoBoardDieDoesNothing) {
    Resume(Scattered());
    const Grid board = Levels();
    // The holder's resting place is noted so that a touch which starts to drag the piece would be
    // noticed, even if the piece were not dropped.
    const engine::Vector3 rest = holder().position();
    EnterPhase();
    const MissCase& c = GetParam();
    TouchWorld(c.x, c.y);
    // As long as the other tests wait for a complete explosion, so a bomb that started late would
    // also have changed the board by now.
    fixture_.Seconds(0.8);
    EXPECT_EQ(fixture_.Find("Bomb"), nullptr);
    EXPECT_EQ(Levels(), board);
    EXPECT_TRUE(PowerUps()["bombPhase"]);
    EXPECT_FALSE(GameController::IsInputEnabled);
    EXPECT_EQ(Piece(), std::vector<int>{2});
    EXPECT_EQ(holder().position(), rest);
    EXPECT_EQ(PlayerInfo::GetBombCount(), 2);
}

// The points miss in different ways: y = -2.1 is below the bottom row at 0, (2, 2) is a tile that
// Scattered leaves free, and x = -1.5 is left of the first column.
INSTANTIATE_TEST_SUITE_P(Touches, BombMissTest,
                         ::testing::Values(MissCase{"ThePiece", 2, -2.1f}, MissCase{"AnEmptyTile", 2, 2},
                                           MissCase{"OffTheBoard", -1.5f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A panel that opens and closes during the bomb phase gives back only its own hold on the input: the
// phase goes on until Bomb is pressed again, and once it is left no die can be picked.
struct PanelDuringPhaseCase {
    const char* name;
    // A plain function pointer, so the lambdas in the list below cannot capture anything and get
    // the fixture handed in. An ASSERT that fails inside one ends that lambda and not the test.
    void (*openAndClose)(GameFixture&);
};

class PanelDuringBombPhaseTest : public BombAbilityTest,
                                 public ::testing::WithParamInterface<PanelDuringPhaseCase> {};

TEST_P(PanelDuringBombPhaseTest, LeavesThePhaseHoldingTheInput) {
    Resume(Scattered());
    const Grid board = Levels();
    EnterPhase();
    // Kept for the failure message further down, where it tells how many dice the phase had on
    // offer.
    const int pickable = PowerUps()["destroyableDice"];
    GetParam().openAndClose(fixture_);
    // The goal panel's reward may be a Bomb charge.
    const int charges = PlayerInfo::GetBombCount();
    EXPECT_TRUE(PowerUps()["bombPhase"]);
    EXPECT_FALSE(GameController::IsInputEnabled);
    // Tries to drag the piece after the panel has closed. If closing it had released the phase's
    // hold on the input as well, the two would land on the free tile (2, 2) and change the levels.
    Drop(2, 2);
    fixture_.Seconds(0.5);
    EXPECT_EQ(Levels(), board) << "the piece was dropped during the phase";

    // Bomb leaves the phase it is in, instead of entering it a second time.
    ASSERT_TRUE(fixture_.Tap("BombBtn"));
    fixture_.Seconds(0.3);
    EXPECT_FALSE(PowerUps()["bombPhase"]);
    EXPECT_TRUE(GameController::IsInputEnabled);
    EXPECT_EQ(PowerUps()["destroyableDice"], 0) << pickable << " were pickable in the phase";
    EXPECT_EQ(Colliders(), 0);

    // A plain tap on a die in normal play blows nothing up.
    TouchWorld(1, 1);
    fixture_.Seconds(0.8);
    EXPECT_EQ(fixture_.Find("Bomb"), nullptr);
    EXPECT_EQ(Levels(), board);
    EXPECT_EQ(PlayerInfo::GetBombCount(), charges);
    EXPECT_FALSE(PowerUps()["bombPhase"]);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelDuringBombPhaseTest,
    ::testing::Values(PanelDuringPhaseCase{"Settings",
                                           [](GameFixture& fixture) {
                                               // A frame passes after each press, so opening and
                                               // closing are handled in separate frames.
                                               ASSERT_TRUE(fixture.Tap("SettingBtn"));
                                               fixture.Frames(1);
                                               ASSERT_TRUE(fixture.Tap("CloseBtn(Setting)"));
                                               fixture.Frames(1);
                                           }},
                      PanelDuringPhaseCase{"GoalPanel",
                                           [](GameFixture& fixture) {
                                               GameController& game = fixture.game();
                                               // Starts the goal routine directly, so the panel
                                               // comes up without a drop, which the phase would not
                                               // allow.
                                               game.StartRoutine(game.ScoreMarkReached());
                                               fixture.Seconds(3);
                                               ASSERT_TRUE(fixture.Tap("scoreMarkTapTxt"));
                                               // The interstitial that may follow, closed at once.
                                               fixture.Frames(2);
                                               // The card may or may not appear, so the result of
                                               // this tap is a branch and not an assertion.
                                               if (fixture.Tap("adCardCloseBtn")) fixture.Frames(1);
                                               fixture.Seconds(0.5);
                                               // Makes sure the panel has really closed; otherwise
                                               // the test would blame the phase for a hold that the
                                               // panel still has.
                                               ASSERT_FALSE(game.scoreMarkUI->activeSelf());
                                           }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BombAbilityTest, ASecondPickWhileADieIsBlowingUpIsRefused) {
    Resume(Scattered());
    EnterPhase();
    TouchWorld(1, 1);
    // The first explosion is still running here. A second pick that was accepted would empty (0,
    // 4) and take the count from 2 to 0; the refused one leaves the one in place and the count at
    // 1.
    TouchWorld(0, 4);
    // The Bomb button waits for the explosion: leaving early would leave the bomb behind.
    EXPECT_FALSE(Interactable("BombBtn"));
    fixture_.Seconds(0.8);
    EXPECT_EQ(tile(1, 1).tileLevel, 0);
    EXPECT_EQ(tile(0, 4).tileLevel, 1);
    EXPECT_EQ(PlayerInfo::GetBombCount(), 1);
    EXPECT_EQ(fixture_.Find("Bomb"), nullptr);
    EXPECT_TRUE(Interactable("BombBtn"));
}

TEST_F(BombAbilityTest, ADieStandingOnNoTileIsStillBlownUpAndCharged) {
    Resume(Scattered());
    EnterPhase();
    // Knocked between tiles: its position names no tile.
    engine::Transform& die = *tile(1, 1).transform().GetChild(0);
    die.setPosition({1.5f, 1.5f, 0});
    // Levels reads the tiles' fields, not the dice, so (1, 1) still reads 3 after its die was
    // moved. With no tile at the touched point, the levels are expected to stay as they are while
    // the die and one charge go.
    const Grid board = Levels();
    TouchWorld(1.5f, 1.5f);
    fixture_.Seconds(0.8);
    EXPECT_EQ(tile(1, 1).transform().childCount(), 0);
    EXPECT_EQ(Levels(), board);
    EXPECT_EQ(PlayerInfo::GetBombCount(), 1);
    EXPECT_FALSE(PowerUps()["bombPhase"]);
}

TEST_F(BombAbilityTest, WithoutAChargeTheNoticeOpensAndThePhaseIsNotEntered) {
    Resume(Scattered(0));
    EXPECT_EQ(Text("BombCountTxt"), "+");
    ASSERT_TRUE(fixture_.Tap("BombBtn"));
    fixture_.Seconds(0.3);
    EXPECT_TRUE(PowerUps()["bombNotice"]);
    EXPECT_FALSE(PowerUps()["bombPhase"]);
    EXPECT_EQ(PowerUps()["destroyableDice"], 0);
    // The notice holds the input just as the phase does, so this alone does not tell them apart;
    // the dumped flags above do.
    EXPECT_FALSE(GameController::IsInputEnabled);
    ASSERT_TRUE(fixture_.Tap("bombNoticeCloseBtn"));
    fixture_.Seconds(0.3);
    EXPECT_FALSE(PowerUps()["bombNotice"]);
    EXPECT_TRUE(GameController::IsInputEnabled);
    // Once the notice has been opened the label reads 0, where it read plus before the press.
    EXPECT_EQ(Text("BombCountTxt"), "0");
}

// The two fives at the top gather onto one tile; the other tile has lent its die.
TEST_F(BombAbilityTest, BlowingUpGatheredDiceFreesTheirTilesConsistently) {
    for (const bool lender : {true, false}) {
        SCOPED_TRACE(lender ? "the lent die" : "the collecting tile's die");
        // The first pass has used up its game, so the second starts again from a relaunch and
        // resumes the same board.
        if (!lender) fixture_.Relaunch();
        Resume(Scattered());
        BackgroundTile* collecting = nullptr;
        BackgroundTile* lent = nullptr;
        // Which of the two tiles collects is not assumed: the one with two children does. The
        // conditional picks the pointer to assign, so if the pair had not gathered, one pointer
        // would stay null and the asserts below would stop the test.
        for (BackgroundTile* t : {&tile(3, 4), &tile(4, 4)})
            (t->transform().childCount() == 2 ? collecting : lent) = t;
        ASSERT_NE(collecting, nullptr);
        ASSERT_NE(lent, nullptr);
        ASSERT_TRUE(lent->finalTile);
        BackgroundTile& picked = lender ? *lent : *collecting;
        BackgroundTile& other = lender ? *collecting : *lent;
        EnterPhase();
        // Aims at the picked tile's own place. For the lent die this matters, because that die is
        // a child of the collecting tile and could not be reached through the children of its own.
        const engine::Vector3 at = picked.transform().position();
        TouchWorld(at.x, at.y);
        fixture_.Seconds(0.8);
        EXPECT_EQ(picked.tileLevel, 0);
        EXPECT_FALSE(picked.isOccupied);
        EXPECT_FALSE(picked.finalTile);
        EXPECT_EQ(picked.transform().childCount(), 0);
        // The link between the pair must be gone whichever die was taken. The survivor ends as an
        // ordinary five: one child, at its own tile's place, even when it was the lent die and had
        // to come back from the collecting tile.
        EXPECT_FALSE(other.finalTile);
        EXPECT_EQ(other.transform().childCount(), 1);
        EXPECT_EQ(other.tileLevel, 5);
        EXPECT_EQ(other.transform().GetChild(0)->position(), other.transform().position());
    }
}

}  // namespace
}  // namespace dice::testing
