#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "board/Dice.h"
#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "persistence/PlayerInfo.h"
#include "persistence/SaveManager.h"
#include "services/AdManager.h"
#include "services/ScriptedAdNetwork.h"
#include "services/Services.h"

namespace dice::testing {
namespace {

using Levels = std::array<std::array<int, 5>, 5>;

// The inner 3 by 3 block of the 5 by 5 board: (1, 3) is inside, (0, 2) and (4, 4) are not.
bool Centre(int x, int y) { return x >= 1 && x <= 3 && y >= 1 && y <= 3; }

// A game lost with dice in the middle of the board, its end-game panel growing in, and rewarded
// advertisements the test decides.
class ContinueAfterLossTest : public ::testing::Test {
protected:
    // A fatal failure in here makes gtest skip the test body, so no test runs on a half-prepared
    // game.
    void SetUp() override {
        Services::BindScriptedAds(network_);
        fixture_.Frames(1);
        ASSERT_TRUE(fixture_.StartNewGame());
        ASSERT_TRUE(fixture_.Tap("howToPlayTutOkBtn"));
        fixture_.Frames(1);
        // A piece in the middle, so the continue has something to clear there.
        ASSERT_TRUE(fixture_.runner().RunScript(script_, std::cerr) == 0);
        ASSERT_TRUE(fixture_.StartNewGame());
    }

    GameController& game() { return fixture_.game(); }
    // Returned by value, so levels recorded before a loss stay put while the board changes.
    Levels BoardLevels() {
        Levels levels{};
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 5; ++y) levels[x][y] = fixture_.board().allTiles[x][y]->tileLevel;
        }
        return levels;
    }
    // Levels in child order, so comparing two results also checks the number and order of the
    // dice.
    std::vector<int> PieceLevels() {
        std::vector<int> levels;
        for (const engine::Transform* die : game().playDicePos->transform().children())
            levels.push_back(die->gameObject().GetComponent<Dice>()->level);
        return levels;
    }
    // Runs the end-of-game routine directly, without a full board. It only starts here: callers
    // must let time pass before the offer is up.
    void Lose() { game().StartRoutine(game().EndGame()); }
    // Both flags matter, since the panel also appears without the button, as on the second loss of
    // one game.
    bool OfferShown() { return game().endGameUI->activeSelf() && game().secondChanceBtn->activeSelf(); }
    // The offer's advertisement, watched to the end or closed early.
    void TakeOffer(bool watched) {
        ASSERT_TRUE(fixture_.Tap("secondChanceBtn"));
        fixture_.Frames(1);
        ASSERT_TRUE(network_->isShowing());
        EXPECT_EQ(engine::Time::timeScale(), 0);
        // The reward has to arrive while the ad is still open; closing without it counts as
        // leaving early.
        if (watched) network_->EarnReward();
        fixture_.Frames(1);
        network_->Close();
        fixture_.Frames(1);
    }
    // The fold, the bomb's wobble, the rebuild.
    void WaitForContinue() { fixture_.Seconds(2); }
    // Tiles in the centre must read 0 and the outer ring must match the recorded levels: a die on
    // (2, 2) goes, one on (0, 2) stays.
    void ExpectContinuedFrom(const Levels& before, const std::vector<int>& piece, int score) {
        const Levels after = BoardLevels();
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 5; ++y)
                EXPECT_EQ(after[x][y], Centre(x, y) ? 0 : before[x][y]) << x << "," << y;
        }
        EXPECT_EQ(PieceLevels(), piece);
        EXPECT_EQ(game().GetScore(), score);
        EXPECT_FALSE(game().endGameUI->activeSelf());
        EXPECT_FALSE(game().IsGameEnded());
        EXPECT_TRUE(GameController::IsInputEnabled);
        EXPECT_EQ(PlayerInfo::GetSecondChance(), 1);
        // No undo reaches back across the continue; the used snapshot is gone.
        EXPECT_FALSE(SaveManager::CheckJson());
        EXPECT_FALSE(game().UndoBtn->interactable());
        EXPECT_FALSE(SaveManager::CheckJson(SaveType::ContinueBoard));
    }

    std::shared_ptr<ScriptedAdNetwork> network_ = std::make_shared<ScriptedAdNetwork>();
    GameFixture fixture_;
    // One command per line: drop on (2, 2), then let 1.5 seconds pass. SetUp consumes the stream,
    // and gtest builds a new object per test, so each test reads it from the start.
    std::istringstream script_{"{\"drop\": [2, 2]}\n{\"seconds\": 1.5}\n"};
};

TEST_F(ContinueAfterLossTest, AWatchedSecondChanceEmptiesTheCentreAndKeepsEverythingElse) {
    // With an empty centre the clearing check would pass without proving anything.
    ASSERT_GT(BoardLevels()[2][2], 0);
    const Levels before = BoardLevels();
    const std::vector<int> piece = PieceLevels();
    const int score = game().GetScore();
    Lose();
    fixture_.Seconds(1.1);
    ASSERT_TRUE(OfferShown());
    TakeOffer(true);
    WaitForContinue();
    ExpectContinuedFrom(before, piece, score);

    // The next loss of this game comes without the offer.
    Lose();
    fixture_.Seconds(1.1);
    EXPECT_TRUE(game().endGameUI->activeSelf());
    EXPECT_FALSE(game().secondChanceBtn->activeSelf());
}

TEST_F(ContinueAfterLossTest, ASecondChanceClosedEarlyChangesNothing) {
    const Levels before = BoardLevels();
    Lose();
    fixture_.Seconds(1.1);
    TakeOffer(false);
    WaitForContinue();
    EXPECT_EQ(BoardLevels(), before);
    EXPECT_TRUE(OfferShown());
    EXPECT_TRUE(game().IsGameEnded());
    // The chance is not spent, which fits the offer still being up.
    EXPECT_EQ(PlayerInfo::GetSecondChance(), 0);
}

// The advertisement stands the panel's grow-in still, so the continue begins before the snapshot it
// rebuilds from exists.
TEST_F(ContinueAfterLossTest, AnAdvertisementOpenedDuringTheGrowInRebuildsFromThisLoss) {
    const Levels before = BoardLevels();
    const std::vector<int> piece = PieceLevels();
    const int score = game().GetScore();
    Lose();
    fixture_.Seconds(0.2);
    // Pins the premise: 0.2 seconds into the loss the continue snapshot is not written yet.
    EXPECT_FALSE(SaveManager::CheckJson(SaveType::ContinueBoard));
    TakeOffer(true);
    WaitForContinue();
    ExpectContinuedFrom(before, piece, score);
}

// Undo and Bomb wait while a continue is under way: the rebuild would put an undone drop's dice back
// beside the returned piece, and would take a picked die away from under its bomb.
class PowerUpDuringContinueTest : public ContinueAfterLossTest,
                                  public ::testing::WithParamInterface<const char*> {
protected:
    // As a player who has unlocked both; the start-up would show their buttons.
    void Unlock() {
        for (const char* key : {"UndoUnlocked", "BombUnlocked"}) fixture_.preferences().SetInt(key, 1);
        for (const char* key : {"UndoCount", "BombCount"}) fixture_.preferences().SetInt(key, 3);
        game().UndoBtn->gameObject().SetActive(true);
        game().BombBtn->gameObject().SetActive(true);
    }
    void TouchWorld(float x, float y) {
        const engine::Vector2 screen = engine::Camera::main()->WorldToScreenPoint({x, y, 0}).xy();
        fixture_.runner().Touch(engine::TouchPhase::Began, screen);
        fixture_.runner().Touch(engine::TouchPhase::Ended, screen);
    }
};

TEST_P(PowerUpDuringContinueTest, IsRefusedUntilTheBoardIsRebuilt) {
    Unlock();
    ASSERT_GT(BoardLevels()[2][2], 0);
    ASSERT_TRUE(SaveManager::CheckJson()) << "the drop left something to undo";
    const Levels before = BoardLevels();
    const std::vector<int> piece = PieceLevels();
    const int score = game().GetScore();
    Lose();
    fixture_.Seconds(1.1);
    TakeOffer(true);
    // The panel has folded away; the bomb wobbles over the board.
    fixture_.Seconds(0.6);
    ASSERT_FALSE(game().IsGameEnded());
    EXPECT_FALSE(game().UndoBtn->interactable());
    EXPECT_FALSE(game().BombBtn->interactable());
    ASSERT_TRUE(fixture_.Tap(GetParam()));
    // What a player in the bomb phase would pick: the middle die.
    TouchWorld(2, 2);
    WaitForContinue();
    ExpectContinuedFrom(before, piece, score);
    EXPECT_EQ(PlayerInfo::GetUndoCount(), 3);
    EXPECT_EQ(PlayerInfo::GetBombCount(), 3);
    EXPECT_FALSE(game().InBombPhase());
    EXPECT_EQ(fixture_.Find("Bomb"), nullptr);
    EXPECT_TRUE(game().BombBtn->interactable()) << "usable again once the board is rebuilt";
}

INSTANTIATE_TEST_SUITE_P(Buttons, PowerUpDuringContinueTest, ::testing::Values("UndoBtn", "BombBtn"),
                         [](const auto& info) { return std::string(info.param); });

class OfferAfterLeavingTest : public ContinueAfterLossTest,
                              public ::testing::WithParamInterface<const char*> {};

// The offer is once per game: every new game has it again, however the used one was left.
TEST_P(OfferAfterLeavingTest, TheOfferReturnsWithTheNextGame) {
    Lose();
    fixture_.Seconds(1.1);
    TakeOffer(true);
    WaitForContinue();
    Lose();
    fixture_.Seconds(1.1);
    ASSERT_TRUE(fixture_.Tap(GetParam()));
    fixture_.Frames(2);
    ASSERT_TRUE(fixture_.StartNewGame());
    if (fixture_.Tap("howToPlayTutOkBtn")) fixture_.Frames(1);
    Lose();
    fixture_.Seconds(1.1);
    EXPECT_TRUE(game().secondChanceBtn->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Controls, OfferAfterLeavingTest,
                         ::testing::Values("RestartBtn", "GiveUpBtn", "HomeBtn"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace dice::testing
