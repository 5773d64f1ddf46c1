// What a player pays for or is paid is kept the moment it happens: a quit right after an Undo, a Bomb,
// a continue or a goal's reward resumes exactly what the player saw, and no goal pays twice.
#include <memory>
#include <string>
#include <vector>

#include "game/powerups/PowerUpFixture.h"
#include "persistence/PlayerInfo.h"
#include "services/ScriptedAdNetwork.h"
#include "services/Services.h"

namespace dice::testing {
namespace {

// The advertisements are the test's to decide; bound before the game's fixture is built.
struct ScriptedAds {
    ScriptedAds() { Services::BindScriptedAds(network); }
    std::shared_ptr<ScriptedAdNetwork> network = std::make_shared<ScriptedAdNetwork>();
};

// Everything of a game a relaunch must bring back.
struct Seen {
    Grid board{};
    std::vector<int> piece;
    int score = 0;
    int undoCount = 0;
    int bombCount = 0;
    int goal = 0;
    int goalsReached = 0;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
    *out << "board";
    for (const auto& column : seen.board) {
        for (int level : column) *out << ' ' << level;
    }
    *out << ", piece";
    for (int level : seen.piece) *out << ' ' << level;
    *out << ", score " << seen.score << ", undo " << seen.undoCount << ", bomb " << seen.bombCount
         << ", goal " << seen.goal << " after " << seen.goalsReached;
}

// A board where no two neighbours match, full but for (0, 0).
PowerUpSetup NearlyFull() {
    PowerUpSetup setup;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) setup.board[x][y] = (x + 2 * y) % 5 + 1;
    }
    setup.board[0][0] = 0;
    setup.piece = {1};
    return setup;
}

// Two ones wait on each side of (2, 2) and two twos above and below it: a one dropped there merges
// twice in a row.
PowerUpSetup ChainOfTwo() {
    PowerUpSetup setup;
    setup.board[1][2] = 1;
    setup.board[3][2] = 1;
    setup.board[2][1] = 2;
    setup.board[2][3] = 2;
    setup.board[4][4] = 4;
    setup.piece = {1};
    return setup;
}

class ResumeAfterQuitTest : protected ScriptedAds, public PowerUpTest {
protected:
    Seen Now() const {
        const GameController& g = game();
        return {Levels(),
                Piece(),
                g.GetScore(),
                PlayerInfo::GetUndoCount(),
                PlayerInfo::GetBombCount(),
                g.scoreMark,
                g.scoreMarkCount};
    }

    // The app ends normally (the data folder flushes) and is opened again; the player resumes.
    void QuitAndResume() {
        fixture_.Relaunch();
        fixture_.Frames(1);
        ASSERT_TRUE(game().resumeBtn->activeSelf()) << "no game is offered for resuming";
        auto* resume = fixture_.Find<engine::Button>("resumeBtn");
        ASSERT_TRUE(fixture_.RunUntil([resume] { return resume->IsInteractable(); }));
        ASSERT_TRUE(fixture_.Tap("resumeBtn"));
        ASSERT_TRUE(Settle());
    }

    int Charges() const { return PlayerInfo::GetUndoCount() + PlayerInfo::GetBombCount(); }

    // Plays on for a while: any goal the score stands past would be announced and paid meanwhile.
    void ExpectNoGoalPaid() {
        const int charges = Charges();
        fixture_.Seconds(3);
        EXPECT_FALSE(Shown("scoreMarkUI"));
        EXPECT_EQ(Charges(), charges);
    }
};

// The board takes frames to come back after the press; a quit in the press's own frame must keep the
// spent charge and the move it took back together too.
class UndoQuitTest : public ResumeAfterQuitTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UndoQuitTest, AnUndoIsKeptWithItsCharge) {
    const bool settled = GetParam();
    PowerUpSetup setup;
    setup.board[0][0] = 2;
    setup.board[1][0] = 2;
    setup.piece = {2};
    Resume(setup);
    const Seen before = Now();
    Drop(2, 0);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(fixture_.Tap("UndoBtn"));
    Seen expected = before;
    expected.undoCount = before.undoCount - 1;
    if (settled) {
        ASSERT_TRUE(Settle());
        ASSERT_EQ(Now(), expected);
    }
    QuitAndResume();
    EXPECT_EQ(Now(), expected);
}

INSTANTIATE_TEST_SUITE_P(Quits, UndoQuitTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OnceItSettled" : "InThePressFrame"; });

TEST_F(ResumeAfterQuitTest, ABlownUpDieStaysGoneWithItsCharge) {
    PowerUpSetup setup;
    setup.board[1][1] = 3;
    setup.board[3][3] = 4;
    Resume(setup);
    ASSERT_TRUE(fixture_.Tap("BombBtn"));
    fixture_.Seconds(0.3);
    TouchWorld(3, 3);
    fixture_.Seconds(0.8);
    ASSERT_TRUE(Settle());
    const Seen seen = Now();
    ASSERT_EQ(seen.board[3][3], 0);
    ASSERT_EQ(seen.bombCount, 2);
    QuitAndResume();
    EXPECT_EQ(Now(), seen);
}

// The loss wrote the full board as no game at all; the continue's board must replace it.
TEST_F(ResumeAfterQuitTest, AContinuedGameIsOfferedAgain) {
    Resume(NearlyFull());
    Drop(0, 0);
    fixture_.Seconds(1.5);
    ASSERT_TRUE(game().IsGameEnded());
    ASSERT_TRUE(fixture_.Tap("secondChanceBtn"));
    fixture_.Frames(1);
    ASSERT_TRUE(network->isShowing());
    network->EarnReward();
    fixture_.Frames(1);
    network->Close();
    fixture_.Seconds(2);
    ASSERT_TRUE(Settle());
    const Seen seen = Now();
    ASSERT_EQ(seen.board[2][2], 0);
    ASSERT_NE(seen.board[0][2], 0);
    QuitAndResume();
    EXPECT_EQ(Now(), seen);
    EXPECT_EQ(PlayerInfo::GetSecondChance(), 1) << "the continue is still used in this game";
}

// The charge is granted half a second before the announcement ends; a quit in between used to store
// the charge without the raised goal, so the same goal paid again after every resume.
TEST_F(ResumeAfterQuitTest, AGoalQuitDuringItsRewardPaysOnce) {
    PowerUpSetup setup = ChainOfTwo();
    setup.score = game().scoreMark - 1;
    Resume(setup);
    const int charges = Charges();
    Drop(0, 0);
    ASSERT_TRUE(fixture_.RunUntil([&] { return Charges() == charges + 1; }));
    fixture_.Frames(5);
    ASSERT_TRUE(game().scoreMarks().IsAnnouncing()) << "the quit falls before the announcement ends";
    const Seen seen = Now();
    QuitAndResume();
    EXPECT_EQ(Now(), seen);
    ExpectNoGoalPaid();
}

// A game past its first goal is left for the menu and a new game is started there; the player leaves
// before the new game's first move. Resume must not bring back the old game under the new game's goal.
class NewGameLeftTest : public ResumeAfterQuitTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NewGameLeftTest, BeforeItsFirstMoveNoGoalPaysTwice) {
    const bool quit = GetParam();
    PowerUpSetup setup;
    setup.board[4][4] = 4;
    setup.score = 152;
    fixture_.preferences().SetInt("ScoreMark", 300);
    fixture_.preferences().SetInt("ScoreMarkCount", 1);
    Resume(setup);
    game().ReturnHome();
    // The player looks at the menu a while: the piece dealt behind it has long flown in.
    fixture_.Seconds(2);
    ASSERT_TRUE(fixture_.StartNewGame());
    ASSERT_EQ(game().GetScore(), 0);
    const Seen seen = Now();
    if (quit) {
        QuitAndResume();
    } else {
        game().ReturnHome();
        fixture_.Frames(1);
        auto* resume = fixture_.Find<engine::Button>("resumeBtn");
        ASSERT_TRUE(fixture_.RunUntil([resume] { return resume->IsInteractable(); }));
        ASSERT_TRUE(fixture_.Tap("resumeBtn"));
        ASSERT_TRUE(Settle());
    }
    EXPECT_EQ(Now(), seen) << "the game resumed is the new one";
    Drop(2, 2);
    ASSERT_TRUE(Settle());
    ExpectNoGoalPaid();
}

// The old game's last move is no move of the new game: an Undo would bring back the old board and
// score under the new game's goal.
TEST_F(ResumeAfterQuitTest, ANewGameCannotUndoIntoTheOldOne) {
    PowerUpSetup setup;
    setup.score = 152;
    fixture_.preferences().SetInt("ScoreMark", 300);
    fixture_.preferences().SetInt("ScoreMarkCount", 1);
    Resume(setup);
    Drop(2, 2);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Interactable("UndoBtn"));
    game().ReturnHome();
    fixture_.Seconds(2);
    ASSERT_TRUE(fixture_.StartNewGame());
    fixture_.Frames(1);
    EXPECT_FALSE(Interactable("UndoBtn"));
    ASSERT_TRUE(fixture_.Tap("UndoBtn"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(game().GetScore(), 0);
    EXPECT_EQ(PlayerInfo::GetUndoCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Leaving, NewGameLeftTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ByQuitting" : "ByGoingHome";
                         });

// A new game has its continue again; the game that used it keeps it used when resumed.
TEST_F(ResumeAfterQuitTest, AResumedGameKeepsItsContinueUsed) {
    fixture_.preferences().SetInt("SecondChance", 1);
    Resume(PowerUpSetup{});
    game().StartRoutine(game().EndGame());
    fixture_.Seconds(1.1);
    EXPECT_FALSE(game().secondChanceBtn->activeSelf());
}

// The snapshot holds the score the chain earned while the praise still shows and the count-up has not
// begun; a quit then must not lose that score for the high score, whatever the player does next.
TEST_F(ResumeAfterQuitTest, AScoreEarnedDuringThePraiseReachesTheHighScore) {
    Resume(ChainOfTwo());
    Drop(2, 2);
    const auto savedScore = [&] {
        const auto scores = SaveManager::LoadScore(SaveType::ResumeScore);
        return scores && !scores->empty() ? scores->front().score : 0;
    };
    ASSERT_TRUE(fixture_.RunUntil([&] { return savedScore() > game().GetScore() + 1; }));
    const int earned = savedScore();
    ASSERT_LT(PlayerInfo::highScore, earned);
    QuitAndResume();
    ASSERT_TRUE(fixture_.Tap("SettingBtn"));
    fixture_.Seconds(0.5);
    ASSERT_TRUE(fixture_.Tap("Restart"));
    fixture_.Frames(2);
    EXPECT_EQ(PlayerInfo::GetHighScore(), earned);
    EXPECT_EQ(fixture_.Find<engine::Text>("ingameHighScore")->text, std::to_string(earned));
}

}  // namespace
}  // namespace dice::testing
