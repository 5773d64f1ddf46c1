/*
 * Drives the game's advertisement manager in a headless game and checks what rewards, retries,
 * timeouts and the built-in card do to the player's charges and to the time scale. Where a test
 * needs a scripted or broken provider, it binds it through Services before the first frame runs,
 * because the first loads are requested on start-up. The test then asks for an advertisement
 * through the game or the manager, steers the outcome through the shared network or by tapping the
 * card, and runs frames before reading the result. The reward type, player counts and time scale
 * are static state, so tests compare against counts read beforehand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "persistence/PlayerInfo.h"
#include "services/AdManager.h"
#include "services/LocalAdCard.h"
#include "services/ScriptedAdNetwork.h"
#include "services/Services.h"

namespace dice::testing {
namespace {

using LoadOutcome = ScriptedAdNetwork::LoadOutcome;
using RewardType = AdManager::RewardType;

// A network that breaks: an advertisement it shows never reports its close.
class BrokenProvider : public ScriptedAdProvider {
public:
    using ScriptedAdProvider::ScriptedAdProvider;
    // Short enough for the 1.1 seconds that the timeout test waits to run past it.
    std::optional<double> openTimeout() const override { return 1; }
};

class AdManagerTest : public ::testing::Test {
protected:
    // The manager's start-up, on a returning player's menu.
    void Launch() {
        fixture_.Frames(1);
        fixture_.Seconds(0.7);
    }
    AdManager& ads() { return *AdManager::instance; }

    // Shared with the bound provider, so the test can script loads and closes and count requests
    // on the same object the manager is using. Being declared before fixture_, it is built first
    // and destroyed last.
    std::shared_ptr<ScriptedAdNetwork> network_ = std::make_shared<ScriptedAdNetwork>();
    GameFixture fixture_{{.launch = Launch::Returning}};
};

TEST_F(AdManagerTest, NothingHappensWithoutALoadedAdvertisement) {
    // A pending load neither succeeds nor fails, so nothing is ready when the game asks. The
    // outcome has to be set before Launch(), which makes the first request.
    network_->SetLoadOutcome(LoadOutcome::Pending);
    Services::BindScriptedAds(network_);
    Launch();
    // Differs from the reward asked for below, so a refused request that still overwrote the type
    // would be noticed.
    AdManager::rewardType = RewardType::Bomb;
    fixture_.game().ShowRewardedAd("Undo");
    fixture_.Frames(1);
    EXPECT_EQ(AdManager::rewardType, RewardType::Bomb);
    EXPECT_FALSE(network_->isShowing());
    EXPECT_FALSE(ads().isRewarded);
}

TEST_F(AdManagerTest, AnUnknownRewardNameIsOneErrorLine) {
    Services::BindScriptedAds(network_);
    Launch();
    fixture_.game().ShowRewardedAd("Triple");
    EXPECT_EQ(engine::Log::Count(engine::Log::Level::Error, "\"Triple\" is not a member of RewardType"), 1);
    EXPECT_FALSE(network_->isShowing());
    // The rejected name must not use up the advertisement already loaded.
    EXPECT_TRUE(ads().IsRewardedLoaded());
}

// The undo and bomb values are the charges expected to be added, not totals.
struct GrantCase {
    const char* reward;
    int undo;
    int bomb;
};

class RewardGrantTest : public AdManagerTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(RewardGrantTest, AWatchedAdvertisementGrantsItsChargesAndTheTimeRunsAgain) {
    Services::BindScriptedAds(network_);
    Launch();
    // Counts before the show make the checks independent of what the player starts with: UndoX2
    // expects undo + 2 and bomb + 0.
    const int undo = PlayerInfo::GetUndoCount();
    const int bomb = PlayerInfo::GetBombCount();
    fixture_.game().ShowRewardedAd(GetParam().reward);
    fixture_.Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(ads().openAd(), AdKind::Rewarded);
    // The reward is earned before the close, as when an advertisement is watched to its end. The
    // counts are read only after the following frame.
    network_->EarnReward();
    network_->Close();
    fixture_.Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(PlayerInfo::GetUndoCount(), undo + GetParam().undo);
    EXPECT_EQ(PlayerInfo::GetBombCount(), bomb + GetParam().bomb);
    // The static fields must agree with the getters, so a grant that updates just one of them
    // fails.
    EXPECT_EQ(PlayerInfo::undoCount, undo + GetParam().undo);
    EXPECT_EQ(PlayerInfo::bombCount, bomb + GetParam().bomb);
    // A new advertisement is loaded at once.
    EXPECT_EQ(network_->loadRequests(AdKind::Rewarded), 2);
    // The advertisement loaded at launch was used by the show, so this one comes from the second
    // request.
    EXPECT_TRUE(ads().IsRewardedLoaded());
}

// SecondChance adds no charges but goes through the same pause, close and reload. The reward also
// names the test, so it must be unique and valid in a GoogleTest name.
INSTANTIATE_TEST_SUITE_P(Rewards, RewardGrantTest,
                         ::testing::Values(GrantCase{"Undo", 1, 0}, GrantCase{"Bomb", 0, 1},
                                           GrantCase{"UndoX2", 2, 0}, GrantCase{"BombX2", 0, 2},
                                           GrantCase{"SecondChance", 0, 0}),
                         [](const auto& info) { return std::string(info.param.reward); });

TEST_F(AdManagerTest, AFailedLoadIsTriedAgainTenSecondsOfRealTimeLater) {
    network_->SetLoadOutcome(LoadOutcome::Failed);
    Services::BindScriptedAds(network_);
    // One frame instead of Launch(), whose extra 0.7 seconds would make the wait below 0.7 + 9.5 =
    // 10.2 and pass the ten-second mark too early.
    fixture_.Frames(1);
    ASSERT_EQ(network_->loadRequests(AdKind::Interstitial), 1);
    // Real time runs on while the game's time stands still.
    engine::Time::setTimeScale(0);
    fixture_.Seconds(9.5);
    EXPECT_EQ(network_->loadRequests(AdKind::Interstitial), 1);
    // Switched before the retry is due, so the second request succeeds: 9.5 + 0.6 = 10.1 seconds.
    network_->SetLoadOutcome(LoadOutcome::Loaded);
    fixture_.Seconds(0.6);
    EXPECT_EQ(network_->loadRequests(AdKind::Interstitial), 2);
    EXPECT_EQ(network_->loadRequests(AdKind::Rewarded), 2);
    fixture_.Frames(1);
    EXPECT_TRUE(ads().IsInterstitialLoaded());
    EXPECT_TRUE(ads().IsRewardedLoaded());
    // The time scale is static and would otherwise stay at zero after this test.
    engine::Time::setTimeScale(1);
}

TEST_F(AdManagerTest, AnAdvertisementThatNeverClosesIsClosedAfterItsTimeout) {
    // The provider wraps the test's own network_, so isShowing() below still reflects what it
    // does.
    Services::BindAds([this] { return std::make_unique<BrokenProvider>(network_); });
    Launch();
    fixture_.game().ShowRewardedAd("Bomb");
    fixture_.Frames(1);
    ASSERT_EQ(engine::Time::timeScale(), 0);
    // The game's time is stopped here, so the one-second timeout has to count real time.
    fixture_.Seconds(1.1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(ads().openAd());
    EXPECT_FALSE(network_->isShowing());
    EXPECT_EQ(
        engine::Log::Count(engine::Log::Level::Error, "The rewarded advertisement did not close; closing it"),
        1);
}

// The game's own card, where no network is configured.
class LocalAdCardTest : public AdManagerTest {
protected:
    // Find's result is dereferenced unchecked, so the label must exist.
    const std::string& Text(const char* name) { return fixture_.Find<engine::Text>(name)->text; }
    bool CardShown() { return fixture_.Find("adCard")->activeSelf(); }
};

TEST_F(LocalAdCardTest, ItCountsDownThenEarnsAndClosedEarlySaysItEarnedNothing) {
    Launch();
    ASSERT_EQ(ads().provider()->name(), "local");
    // The early close runs first in the same game, and the bomb count is read anew in each pass:
    // the first adds 0, the second 1.
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched);
        const int bomb = PlayerInfo::GetBombCount();
        fixture_.game().ShowRewardedAd("Bomb");
        fixture_.Frames(1);
        ASSERT_TRUE(LocalAdCard::instance->isOpen());
        EXPECT_EQ(engine::Time::timeScale(), 0);
        EXPECT_EQ(Text("adCardTxt"), "Watch to get Bomb x1");
        EXPECT_EQ(Text("adCardCountdown"), "Reward in 5");
        // Two seconds take the countdown from 5 to 3, while 5.1 run just past its end.
        fixture_.Seconds(watched ? 5.1 : 2);
        EXPECT_EQ(Text("adCardCountdown"), watched ? "Reward earned!" : "Reward in 3");
        ASSERT_TRUE(fixture_.Tap("adCardCloseBtn"));
        fixture_.Frames(1);
        if (!watched) {
            // The card stays a moment to say so, the game still standing still, then goes by itself.
            EXPECT_TRUE(CardShown());
            EXPECT_EQ(Text("adCardTxt"), "Closed early:\nno reward given.");
            EXPECT_EQ(engine::Time::timeScale(), 0);
            fixture_.Seconds(2.1);
        }
        EXPECT_FALSE(CardShown());
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_EQ(PlayerInfo::GetBombCount(), bomb + (watched ? 1 : 0));
        fixture_.Frames(1);
    }
}

TEST_F(LocalAdCardTest, ItNamesTheRewardAndASecondCloseDoesNotWait) {
    Launch();
    const std::pair<const char*, const char*> offers[] = {
        {"Undo", "Watch to get Undo x1"},
        {"UndoX2", "Watch to get Undo x2"},
        {"BombX2", "Watch to get Bomb x2"},
        {"SecondChance", "Watch to continue\nyour game"},
    };
    for (const auto& [reward, offer] : offers) {
        SCOPED_TRACE(reward);
        fixture_.game().ShowRewardedAd(reward);
        fixture_.Frames(1);
        ASSERT_TRUE(CardShown());
        EXPECT_EQ(Text("adCardTxt"), offer);
        ASSERT_TRUE(fixture_.Tap("adCardCloseBtn"));
        // The first tap closes early and brings up the no-reward message; the second dismisses it,
        // so no two-second wait is needed before the next offer.
        ASSERT_TRUE(fixture_.Tap("adCardCloseBtn"));
        fixture_.Frames(1);
        EXPECT_FALSE(CardShown());
        EXPECT_EQ(engine::Time::timeScale(), 1);
    }
}

TEST_F(LocalAdCardTest, TheInterstitialClosesItselfWhenItsCountdownEnds) {
    Launch();
    ads().showInterstitialAd();
    fixture_.Frames(1);
    ASSERT_TRUE(CardShown());
    EXPECT_EQ(Text("adCardTxt"), "A short break keeps\nthe game free.");
    EXPECT_EQ(Text("adCardCountdown"), "Closes in 5");
    EXPECT_TRUE(fixture_.Find<engine::Button>("adCardCloseBtn")->IsInteractable());
    // With 0.2 seconds left the countdown still reads 1, as it rounds up. The 0.3 seconds after
    // that bring the total to 5.1, past the end.
    fixture_.Seconds(4.8);
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(Text("adCardCountdown"), "Closes in 1");
    fixture_.Seconds(0.3);
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(ads().openAd(), std::nullopt);
}

}  // namespace
}  // namespace dice::testing
