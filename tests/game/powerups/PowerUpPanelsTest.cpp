/*
 * Checks the panels that appear in place of a power-up: the short message for a locked one and the
 * notice for one without charges. Both groups run the same steps for undo and bomb through
 * parameters. The locked panel is opened by pressing the real button and closes by itself, while
 * the notices are opened and closed by calling the same trigger on the game controller in turn.
 * The waits sample the animations between their stages, so the times in a test add up from the
 * last press or trigger.
 */
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "game/powerups/PowerUpFixture.h"
#include "persistence/PlayerInfo.h"

namespace dice::testing {
namespace {

class PowerUpPanelsTest : public PowerUpTest {
protected:
    // The panel grows by its scale and fades by its alpha, so the two readers together tell
    // whether it is opening, held or closing.
    float LockedAlpha() const { return fixture_.Find<engine::CanvasGroup>("abilityLockedUI")->alpha; }
    engine::Vector3 LockedScale() const { return fixture_.Find("abilityLockedUI")->transform().localScale(); }
};

// Names the button to press and which power-up is locked. In each case exactly one of the two is.
struct LockedCase {
    const char* button;
    bool undoUnlocked;
    bool bombUnlocked;
};

class AbilityLockedTest : public PowerUpPanelsTest, public ::testing::WithParamInterface<LockedCase> {};

TEST_P(AbilityLockedTest, ALockedPowerUpOnlyShowsThePanelWhichRestartsOnASecondPress) {
    const LockedCase& c = GetParam();
    PowerUpSetup setup;
    setup.board[0][0] = 1;
    setup.piece = {3};
    setup.undoUnlocked = c.undoUnlocked;
    setup.bombUnlocked = c.bombUnlocked;
    Resume(setup);
    // Undo is only pressable with something to take back.
    Drop(2, 2);
    ASSERT_TRUE(Settle());
    // Taken after the drop, since the drop itself changes the board.
    const Grid board = Levels();
    ASSERT_TRUE(Interactable(c.button));

    ASSERT_TRUE(fixture_.Tap(c.button));
    EXPECT_TRUE(PowerUps()["abilityLockedUI"]);
    EXPECT_LT(LockedScale().y, 1);
    fixture_.Seconds(0.2);
    EXPECT_EQ(LockedScale(), engine::Vector3::one());
    EXPECT_EQ(LockedAlpha(), 1);
    // Now 1.1 seconds after the press, and the panel is still fully opaque.
    fixture_.Seconds(0.9);
    EXPECT_EQ(LockedAlpha(), 1);
    // Pressed again while it shows: it grows anew from flat and holds for another second.
    ASSERT_TRUE(fixture_.Tap(c.button));
    // A panel that had stayed open would still have full height here, so a value below one half
    // shows that it started again.
    EXPECT_LT(LockedScale().y, 0.5f);
    // This is 2.2 seconds after the first press but 1.1 after the second. Timed from the first
    // press the panel would be gone, since it fades by 1.25 seconds and is closed by 1.5.
    fixture_.Seconds(1.1);
    EXPECT_TRUE(PowerUps()["abilityLockedUI"]);
    EXPECT_EQ(LockedAlpha(), 1);
    fixture_.Seconds(0.15);
    EXPECT_LT(LockedAlpha(), 1);
    fixture_.Seconds(0.25);
    EXPECT_FALSE(PowerUps()["abilityLockedUI"]);

    EXPECT_EQ(Levels(), board);
    EXPECT_FALSE(PowerUps()["bombPhase"]);
    EXPECT_TRUE(GameController::IsInputEnabled);
    // Both counts are still at the setup's 3, so pressing a locked button spends nothing.
    EXPECT_EQ(PlayerInfo::GetUndoCount(), 3);
    EXPECT_EQ(PlayerInfo::GetBombCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(PowerUps, AbilityLockedTest,
                         ::testing::Values(LockedCase{"UndoBtn", false, true},
                                           LockedCase{"BombBtn", true, false}),
                         [](const auto& info) { return std::string(info.param.button); });

// Pairs a panel with the controller method that toggles it and the count label it affects.
struct NoticeCase {
    const char* panel;
    void (GameController::*trigger)();
    const char* label;
};

class NoticeTest : public PowerUpPanelsTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(NoticeTest, ATriggerOpensTheNoticeAndTheNextClosesItEvenWhileItStillOpens) {
    const NoticeCase& c = GetParam();
    PowerUpSetup setup;
    setup.undoCount = 0;
    setup.bombCount = 0;
    Resume(setup);
    // The part that moves is a separate object named after the panel, such as undoNoticeContent.
    engine::GameObject& content = *fixture_.Find(std::string(c.panel) + "Content");
    const auto* group = content.GetComponent<engine::CanvasGroup>();

    (game().*c.trigger)();
    EXPECT_TRUE(Shown(c.panel));
    EXPECT_FALSE(GameController::IsInputEnabled);
    fixture_.Seconds(0.25);
    EXPECT_EQ(group->alpha, 1);
    // The content slides up from y -200 to zero while it fades in. After closing it is back at
    // -200, ready for the next opening.
    EXPECT_EQ(content.transform().localPosition(), engine::Vector3::zero());
    EXPECT_EQ(Text(c.label), "0");

    (game().*c.trigger)();
    fixture_.Seconds(0.25);
    EXPECT_FALSE(Shown(c.panel));
    EXPECT_TRUE(GameController::IsInputEnabled);
    EXPECT_EQ(content.transform().localPosition(), (engine::Vector3{0, -200, 0}));

    // A second trigger while it opens closes it: the opening notice counts as shown.
    (game().*c.trigger)();
    // Three frames are much less than the 0.25 seconds given for opening, so the next trigger
    // meets a panel on its way up.
    fixture_.Frames(3);
    (game().*c.trigger)();
    fixture_.Seconds(0.3);
    EXPECT_FALSE(Shown(c.panel));
    EXPECT_TRUE(GameController::IsInputEnabled);

    // A charge granted meanwhile shows when the notice closes.
    (game().*c.trigger)();
    fixture_.Seconds(0.25);
    // Grants both kinds, so the same steps serve either notice. Each case reads only its own
    // label.
    PlayerInfo::SetUndoCount(1);
    PlayerInfo::SetBombCount(1);
    (game().*c.trigger)();
    fixture_.Seconds(0.25);
    EXPECT_EQ(Text(c.label), "1");
}

INSTANTIATE_TEST_SUITE_P(
    Notices, NoticeTest,
    ::testing::Values(NoticeCase{"undoNotice", &GameController::TriggerUndoNotice, "UndoCountTxt"},
                      NoticeCase{"bombNotice", &GameController::TriggerBombNotice, "BombCountTxt"}),
    [](const auto& info) { return std::string(info.param.panel); });

TEST_F(PowerUpPanelsTest, TheNoticesVideoButtonAsksForNothingYet) {
    PowerUpSetup setup;
    setup.undoCount = 0;
    Resume(setup);
    game().TriggerUndoNotice();
    fixture_.Seconds(0.3);
    // Pressing the video button leaves the notice open and grants no charge.
    ASSERT_TRUE(fixture_.Tap("undoNoticeAdBtn"));
    fixture_.Seconds(0.3);
    EXPECT_TRUE(Shown("undoNotice"));
    EXPECT_EQ(PlayerInfo::GetUndoCount(), 0);
}

}  // namespace
}  // namespace dice::testing
