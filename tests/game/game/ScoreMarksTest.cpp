/*
 * Drives the real scene through the score goals and checks the panel, the granted charge, the
 * unlocks and the advertisement that follows. Begin comes first in a test, because it binds the
 * scripted network and closes the tutorial over the board. After that a round runs in a fixed
 * order: Credit raises the score to a goal, WaitForAnnouncement lets the panel move on to the next
 * goal, and ClosePanel taps it away. The network and the game fixture are shared by all these
 * steps, so a test can end an advertisement itself and then look at the game's state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "persistence/PlayerInfo.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/ScriptedAdNetwork.h"
#include "services/Services.h"

namespace dice::testing {
namespace {

using LoadOutcome = ScriptedAdNetwork::LoadOutcome;

// The real scene on a fresh installation, with advertisements a test decides.
class ScoreMarksTest : public ::testing::Test {
protected:
    // A first game, with advertisement loads ending as `ads` says.
    void Begin(LoadOutcome ads = LoadOutcome::Loaded) {
        // The outcome is set before the network is bound, so a load requested from the binding on
        // already ends as `ads` says.
        network_->SetLoadOutcome(ads);
        Services::BindScriptedAds(network_);
        fixture_.Frames(1);
        ASSERT_TRUE(fixture_.StartNewGame());
        // The first-run tutorial covers the board.
        ASSERT_TRUE(fixture_.Tap("howToPlayTutOkBtn"));
        fixture_.Frames(1);
    }

    GameController& game() { return fixture_.game(); }

    // Points credited as the merge queue credits a chain, then the count-up.
    void Credit(int amount) {
        // addScore is a routine, so nothing is counted until the board runs it over the following
        // frames. An amount of 0 is useful too: it runs a count-up that can announce a goal the
        // score has already passed.
        fixture_.board().StartRoutine(game().addScore(amount, 1, {}));
        fixture_.Seconds(0.3);
    }
    bool PanelShown() { return game().scoreMarkUI->activeSelf(); }
    // The announcement runs 2.5 s before the panel offers to close.
    void WaitForAnnouncement() { fixture_.Seconds(2.6); }
    // Works only after WaitForAnnouncement. A failed assertion here leaves this helper and not the
    // calling test, whose later checks still run.
    void ClosePanel() {
        ASSERT_TRUE(fixture_.Tap("scoreMarkTapTxt"));
        fixture_.Seconds(0.3);
    }
    // Tries both buttons because a caller need not know which tutorial opened, if any; a tap that
    // finds nothing to press just returns false.
    void CloseTutorialIfShown() {
        for (const char* ok : {"undoTutOkBtn", "bomberTutOkBtn"}) {
            if (fixture_.Tap(ok)) fixture_.Frames(1);
        }
    }
    // Names come oldest first, so tests can compare the whole sequence or look at the last entry.
    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& event : AnalyticsManager::instance->recentEvents()) names.push_back(event.name);
        return names;
    }
    // The name must belong to a text in the scene, since the result of Find is used without a null
    // check.
    std::string Text(const char* name) { return fixture_.Find<engine::Text>(name)->text; }

    // Declared before fixture_, so it is built first and this reference is released only after the
    // game is gone.
    std::shared_ptr<ScriptedAdNetwork> network_ = std::make_shared<ScriptedAdNetwork>();
    GameFixture fixture_;
};

TEST_F(ScoreMarksTest, GoalsRiseAlongTheirSeriesAndEachGrantsOneCharge) {
    // Six goals serve five rounds, because round k also checks goals[k + 1] as the next goal.
    const int goals[] = {100, 300, 550, 850, 1200, 1600};
    // No interstitial gets in the way here.
    Begin(LoadOutcome::Pending);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(game().scoreMark, goals[k]);
        // The two counts are summed because the reward may be either an undo or a bomb.
        const int charges = PlayerInfo::GetUndoCount() + PlayerInfo::GetBombCount();
        // Credits just the missing points: in round 1 that is 300 - 100 = 200. The score lands
        // exactly on the goal, which must already count as reached.
        Credit(goals[k] - game().GetScore());
        EXPECT_TRUE(PanelShown());
        EXPECT_FALSE(GameController::IsInputEnabled);
        EXPECT_EQ(Text("scoreMarkHeadlineTxt"), "Reach Score");
        EXPECT_EQ(Text("Score"), std::to_string(goals[k]));
        // The slider stands still while the reached goal is announced.
        EXPECT_EQ(game().GetLastMarkGoal(), goals[k]);
        WaitForAnnouncement();
        // Only now has the mark moved on: after the first round the goal is 300 and the count 1.
        EXPECT_EQ(game().scoreMark, goals[k + 1]);
        EXPECT_EQ(game().scoreMarkCount, k + 1);
        EXPECT_EQ(Text("scoreMarkHeadlineTxt"), "Next Goal");
        EXPECT_EQ(Text("Score"), std::to_string(goals[k + 1]));
        EXPECT_EQ(PlayerInfo::GetUndoCount() + PlayerInfo::GetBombCount(), charges + 1);
        const std::string reward = Text("scoreMarkRewardTxt");
        EXPECT_TRUE(reward == "Undo x1" || reward == "Bomb x1") << reward;
        const nlohmann::ordered_json panel = fixture_.Dump()["rewards"]["goalPanel"];
        EXPECT_EQ(panel["headline"], "Next Goal");
        EXPECT_EQ(panel["goal"], std::to_string(goals[k + 1]));
        EXPECT_EQ(panel["reward"], reward);
        EXPECT_EQ(fixture_.preferences().GetInt("ScoreMark"), goals[k + 1]);
        EXPECT_EQ(fixture_.preferences().GetInt("ScoreMarkCount"), k + 1);
        ClosePanel();
        EXPECT_FALSE(PanelShown());
        CloseTutorialIfShown();
        EXPECT_TRUE(GameController::IsInputEnabled);
    }
    // Comparing the whole list also proves that no advertisement event was recorded in between.
    EXPECT_EQ(EventNames(),
              (std::vector<std::string>{"ScoreMark_01_Passed", "ScoreMark_02_Passed", "ScoreMark_03_Passed",
                                        "ScoreMark_04_Passed", "ScoreMark_05_Passed"}));
}

TEST_F(ScoreMarksTest, AChainPastTwoGoalsIsAnnouncedOnceAndTheSecondGoalAtTheNextCountUp) {
    Begin(LoadOutcome::Pending);
    // Both count-ups of a placed pair end in the same frame.
    fixture_.board().StartRoutine(game().addScore(200, 0, {}));
    // 200 + 150 = 350 points pass the goals 100 and 300 but not 550, yet a single goal may be
    // counted by this announcement.
    fixture_.board().StartRoutine(game().addScore(150, 0, {}));
    fixture_.Seconds(0.3);
    WaitForAnnouncement();
    EXPECT_EQ(game().scoreMarkCount, 1);
    EXPECT_EQ(game().scoreMark, 300);
    ClosePanel();
    CloseTutorialIfShown();
    EXPECT_FALSE(PanelShown());

    // No points are needed: the score of 350 is already past 300, and any count-up makes the game
    // look again.
    Credit(0);
    EXPECT_TRUE(PanelShown());
    WaitForAnnouncement();
    EXPECT_EQ(game().scoreMarkCount, 2);
    EXPECT_EQ(game().scoreMark, 550);
}

TEST_F(ScoreMarksTest, TheFirstTwoClosingsUnlockUndoThenBombWithTheirTutorials) {
    Begin(LoadOutcome::Pending);
    struct Expected {
        const char* tutorial;
        int undoUnlocked;
        int bombUnlocked;
    };
    // The third closing opens no tutorial, and both unlocks must survive it.
    const Expected steps[] = {{"undoTut", 1, 0}, {"bomberTut", 1, 1}, {nullptr, 1, 1}};
    for (const Expected& step : steps) {
        Credit(game().scoreMark - game().GetScore());
        WaitForAnnouncement();
        ClosePanel();
        for (const char* tutorial : {"undoTut", "bomberTut"}) {
            // A tutorial that cannot be found counts as not shown. The comparison below goes
            // through std::string so that it compares characters and not pointers.
            const engine::GameObject* shown = fixture_.Find(tutorial);
            EXPECT_EQ(shown && shown->activeSelf(), step.tutorial && std::string(step.tutorial) == tutorial)
                << tutorial;
        }
        EXPECT_EQ(static_cast<bool>(GameController::IsInputEnabled), step.tutorial == nullptr);
        EXPECT_EQ(PlayerInfo::GetUndoUnlocked(), step.undoUnlocked);
        EXPECT_EQ(PlayerInfo::GetBombUnlocked(), step.bombUnlocked);
        CloseTutorialIfShown();
        EXPECT_TRUE(GameController::IsInputEnabled);
        // The panel's count labels show plain numbers.
        EXPECT_EQ(Text("UndoCountTxt"), std::to_string(PlayerInfo::undoCount));
    }
}

TEST_F(ScoreMarksTest, ClosingThePanelShowsALoadedInterstitialAndTheGameStandsStillUnderIt) {
    Begin();
    Credit(100);
    WaitForAnnouncement();
    ClosePanel();
    ASSERT_TRUE(network_->isShowing());
    EXPECT_EQ(AdManager::instance->openAd(), AdKind::Interstitial);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(EventNames().back(), "Ads_Inter");
    // Taken while the advertisement is still open, so that the check after closing sees exactly
    // one new load, the one for the next interstitial.
    const int interstitialLoads = network_->loadRequests(AdKind::Interstitial);
    ASSERT_TRUE(network_->Close());
    fixture_.Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(AdManager::instance->openAd());
    EXPECT_EQ(network_->loadRequests(AdKind::Interstitial), interstitialLoads + 1);
    EXPECT_TRUE(AdManager::instance->IsInterstitialLoaded());
}

// The name becomes the suffix of the generated test's name, so it may hold only letters, digits
// and underscores.
struct DoublingCase {
    const char* name;
    bool watched;
};

class DoublingTest : public ScoreMarksTest, public ::testing::WithParamInterface<DoublingCase> {};

TEST_P(DoublingTest, TheDoublingAdvertisementClosesThePanelWithoutAnInterstitial) {
    Begin();
    Credit(100);
    WaitForAnnouncement();
    // The reward differs between runs of the panel, so the test reads it from the label and
    // follows that one counter.
    const bool undo = Text("scoreMarkRewardTxt") == "Undo x1";
    const auto charges = [undo] { return undo ? PlayerInfo::GetUndoCount() : PlayerInfo::GetBombCount(); };
    // Read after the announcement has granted its own charge, so a watched advertisement must add
    // two on top of this value.
    const int before = charges();
    ASSERT_TRUE(fixture_.Tap("scoreMarkAdBtn"));
    fixture_.Frames(1);
    ASSERT_TRUE(network_->isShowing());
    EXPECT_EQ(AdManager::rewardType, undo ? AdManager::RewardType::UndoX2 : AdManager::RewardType::BombX2);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    if (GetParam().watched) {
        // The reward has to be earned before the advertisement closes; the other case closes
        // without it and must gain nothing.
        ASSERT_TRUE(network_->EarnReward());
    }
    fixture_.Frames(1);
    ASSERT_TRUE(network_->Close());
    fixture_.Seconds(0.3);
    EXPECT_EQ(charges(), before + (GetParam().watched ? 2 : 0));
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(network_->isShowing()) << "no interstitial after a doubling advertisement";
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // The absence of "Ads_Inter" from this list confirms that no interstitial was opened.
    std::vector<std::string> expected{"ScoreMark_01_Passed", "Ads_Reward"};
    if (GetParam().watched) expected.emplace_back("Ads_Rewarded");
    EXPECT_EQ(EventNames(), expected);
    if (GetParam().watched) {
        const auto& rewarded = AnalyticsManager::instance->recentEvents().back();
        EXPECT_EQ(rewarded.parameter->first, "RewardType");
        EXPECT_EQ(rewarded.parameter->second, undo ? "UndoX2" : "BombX2");
    }
}

INSTANTIATE_TEST_SUITE_P(Ads, DoublingTest,
                         ::testing::Values(DoublingCase{"watched", true}, DoublingCase{"closedEarly", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dice::testing
