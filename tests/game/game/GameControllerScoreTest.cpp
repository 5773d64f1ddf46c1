/*
 * Runs the score routine and the end-game routine against a real scene, then checks the frames a
 * player would see along with what reaches the disk. The score tests store a high score and
 * launch, then start addScore on the board, step frames and compare GetScore, the displayed value,
 * with GetLerpScore, the total it counts towards. Two further fixtures skip that preparation and
 * launch within the test, because their parameter has to be applied to a scene that is already
 * running. Durations are counted in frames, sixty to the second.
 */
#include <string>
#include <vector>

#include "game/game/GameSceneTest.h"

namespace dice::testing {
namespace {

using engine::Vector3;

class GameControllerScoreTest : public GameSceneTest {
protected:
    // The base set-up must come first because it opens store_. The high score has to be stored
    // before Launch, since start-up copies it into the labels. The half second afterwards is 30
    // more frames.
    void SetUp() override {
        GameSceneTest::SetUp();
        store_->SetInt("HighScore", 10);
        Launch();
        Seconds(0.5);
    }

    // As the merge queue does: the routine runs on the board.
    static void Credit(int amount, int comboCount, Vector3 pos = {}) {
        // StartRoutine runs the routine up to its first wait within this call, so a test can see
        // the raised total or the praise text before stepping a frame.
        board().StartRoutine(game().addScore(amount, comboCount, pos));
    }

    static engine::GameObject& praise() { return game().comboScoreTxt->gameObject(); }
    static std::string pointsLine() {
        // The points line is the praise label's first child. The scene builder creates it directly
        // under comboScoreTxt, and another child placed ahead of it would be read instead.
        return praise().transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text;
    }
    std::string SavedScore() const { return FileText(SaveType::ResumeScore); }
};

struct PraiseCase {
    int comboCount;
    const char* praise;  // nullptr: no praise text at all
};

// Inherits the score fixture, so each case starts from a launched scene with a displayed score of
// 0.
class PraiseScoreTest : public GameControllerScoreTest, public ::testing::WithParamInterface<PraiseCase> {};

TEST_P(PraiseScoreTest, ChainsOfTwoOrMoreMergesArePraised) {
    const PraiseCase& c = GetParam();
    const Vector3 tilePos = tile(3, 2).transform().position();
    Credit(57, c.comboCount, tilePos);
    if (!c.praise) {
        // The check comes before each step, so the frame in which the credit was made counts too.
        // Sixty passes cover one second, enough for a late praise text to show up and for the 57
        // points to finish counting.
        for (int i = 0; i < 60; ++i) {
            EXPECT_FALSE(praise().activeSelf());
            Frame();
        }
        EXPECT_EQ(game().GetScore(), 57);
        return;
    }
    EXPECT_TRUE(praise().activeSelf());
    EXPECT_EQ(game().comboScoreTxt->text, c.praise);
    EXPECT_EQ(pointsLine(), "+57 points");
    auto& label = *praise().GetComponent<engine::RectTransform>();
    // The start position is kept because the later check measures the rise relative to it. It must
    // be read before any frame passes, while the label still sits on the tile.
    const engine::Vector2 start = label.screenPosition();
    const Vector3 tileOnScreen = engine::Camera::main()->WorldToScreenPoint(tilePos);
    EXPECT_NEAR(start.x, tileOnScreen.x, 0.01f);
    EXPECT_NEAR(start.y, tileOnScreen.y, 0.01f);
    EXPECT_EQ(praise().transform().localScale(), Vector3::zero());

    // The text grows and rises while the displayed score waits for it to go.
    Seconds(0.55);
    EXPECT_TRUE(praise().activeSelf());
    EXPECT_EQ(praise().transform().localScale(), Vector3::one());
    // The rise is 50 canvas units. Multiplying by the scale factor turns it into screen units, so
    // the check holds at any canvas scale.
    EXPECT_NEAR(label.screenPosition().y - start.y, 50 * engine::Canvas::scaleFactor(), 0.5f);
    // The total is raised at once, but the display holds at 0 until the praise has gone. Code that
    // needs the earned score during the praise must read GetLerpScore.
    EXPECT_EQ(game().GetScore(), 0);
    EXPECT_EQ(game().GetLerpScore(), 57);
    Seconds(0.5);
    EXPECT_FALSE(praise().activeSelf());
    EXPECT_EQ(game().GetScore(), 57);
}

// Chains of 4 and 5 share one text, which shows that the wording stops changing at 4 instead of
// running out. Counts 0 and 1 are the two that get no praise.
INSTANTIATE_TEST_SUITE_P(Combos, PraiseScoreTest,
                         ::testing::Values(PraiseCase{0, nullptr}, PraiseCase{1, nullptr},
                                           PraiseCase{2, "Great!"}, PraiseCase{3, "Amazing!"},
                                           PraiseCase{4, "Unbelievable!"}, PraiseCase{5, "Unbelievable!"}),
                         [](const auto& info) { return "Combo" + std::to_string(info.param.comboCount); });

TEST_F(GameControllerScoreTest, ConcurrentCountUpsEaseOutAndEndExactlyOnTheTotal) {
    // A placed pair of levels 2 and 4, one routine per die, as the release starts them.
    Credit(2, 0);
    // No frame passes between the two credits, so both routines are alive together and must share
    // one total: 2 + 4 gives 6, with neither overwriting the other.
    Credit(4, 0);
    EXPECT_EQ(game().GetLerpScore(), 6);
    std::vector<int> shown;
    for (int i = 0; i < 20; ++i) {
        Frame();
        shown.push_back(game().GetScore());
    }
    // Two routines write the same display, so a step computed from a stale value would show up
    // here as a drop.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_EQ(shown.back(), 6);
    EXPECT_EQ(game().ScoreTxt->text, "6");
    EXPECT_EQ(SavedScore(), "[\n{\"score\":6}]");

    // Each step moves from the current display, so most of a big gap goes in the first steps.
    Credit(1000, 0);
    // The gap is 1000 points, from 6 to 1006. After two frames more than 100 of them must be shown
    // but not yet all, and 18 frames later the display must be exactly on the total.
    Frames(2);
    EXPECT_GT(game().GetScore(), 6 + 100);
    EXPECT_LT(game().GetScore(), 1006);
    Seconds(0.3);
    EXPECT_EQ(game().GetScore(), 1006);
}

TEST_F(GameControllerScoreTest, TheInGameHighScoreFollowsTheScoreOncePassed) {
    ASSERT_EQ(game().ingameHighScore->text, "10");
    Credit(25, 0);
    bool followed = false;
    for (int i = 0; i < 20; ++i) {
        Frame();
        const int score = game().GetScore();
        EXPECT_EQ(game().ingameHighScore->text, std::to_string(score > 10 ? score : 10));
        // Records that a value strictly between 10 and 25 was displayed. Without it, a score that
        // jumped straight from 0 to 25 would pass the label check on every frame.
        followed = followed || (score > 10 && score < 25);
    }
    EXPECT_TRUE(followed);
    EXPECT_EQ(game().ingameHighScore->text, "25");
    EXPECT_EQ(store_->GetInt("HighScore"), 25);
    // The menu's label is refreshed only by the next start-up.
    EXPECT_EQ(game().menuHighScore->text, "10");
}

TEST_F(GameControllerScoreTest, EveryCountUpEndsWithAResumeSnapshotEvenForNoPoints) {
    // Both snapshots are cleared first, so whatever is found at the end was written by this
    // count-up and not by the launch.
    SaveManager::ClearJson(SaveType::ResumeBoard);
    SaveManager::ClearJson(SaveType::ResumeScore);
    Credit(0, 0);
    // Five frames are too few for the routine to end, even with nothing to count. The snapshot
    // belongs to the end of the routine, which the next 12 frames reach.
    Frames(5);
    EXPECT_EQ(SavedScore(), "");
    Seconds(0.2);
    EXPECT_EQ(SavedScore(), "[\n{\"score\":0}]");
    EXPECT_FALSE(FileText(SaveType::ResumeBoard).empty());
}

// The parameter is the stored second-chance value: 1 means the continue is used up and its button
// stays hidden.
class GameControllerEndGameTest : public GameSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(GameControllerEndGameTest, ThePanelGrowsForOneSecondAndThenSavesTheContinueBoard) {
    const int secondChance = GetParam();
    Launch();
    PlayerInfo::SetSecondChance(secondChance);
    // The routine runs on a tile, so it does not depend on the controller's own object to be
    // stepped.
    tile(0, 0).StartRoutine(game().EndGame());
    engine::Transform& panel = game().endGameUI->transform();
    EXPECT_TRUE(game().endGameUI->activeSelf());
    // Opened from zero height; its first step has already run.
    EXPECT_EQ(panel.localScale().x, 1);
    EXPECT_LT(panel.localScale().y, 0.02f);
    EXPECT_FALSE(GameController::IsInputEnabled);
    EXPECT_TRUE(game().IsGameEnded());
    EXPECT_EQ(game().secondChanceBtn->activeSelf(), secondChance != 1);

    // It eases toward full size; the continue board waits for the whole second all the same.
    Frames(3);
    EXPECT_GT(panel.localScale().y, 0);
    EXPECT_LT(panel.localScale().y, 1);
    float lastHeight = panel.localScale().y;
    // Three frames have already run, so this loop ends at frame 57, just short of a full second.
    // The four frames after it reach 61, which puts the save between the two file checks.
    for (int i = 3; i < 57; ++i) {
        Frame();
        EXPECT_GE(panel.localScale().y, lastHeight);
        lastHeight = panel.localScale().y;
    }
    EXPECT_FALSE(FileExists(SaveType::ContinueBoard));
    Frames(4);
    EXPECT_EQ(panel.localScale(), Vector3::one());
    const auto continueBoard = SaveManager::LoadPlayBoard(SaveType::ContinueBoard);
    // Has to be a fatal check, because the next line dereferences the loaded board.
    ASSERT_TRUE(continueBoard);
    EXPECT_EQ((*continueBoard)[0].tileLevel, tile(0, 0).tileLevel);

    // The ended game keeps both power-ups off.
    EXPECT_FALSE(game().UndoBtn->interactable());
    EXPECT_FALSE(game().BombBtn->interactable());
}

INSTANTIATE_TEST_SUITE_P(SecondChance, GameControllerEndGameTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 1 ? "AlreadyUsed" : "NotUsedYet"; });

// One row of a truth table: undoSaved to moving are the state to set up, undo and bomb the
// expected usability of each button.
struct ButtonCase {
    const char* name;
    bool undoSaved;
    bool merging;
    bool spawning;
    bool input;
    bool moving;
    bool undo;
    bool bomb;
};

class PowerUpButtonScoreTest : public GameSceneTest, public ::testing::WithParamInterface<ButtonCase> {};

// The per-frame refresh next to the score display: the power-ups only while nothing else happens.
TEST_P(PowerUpButtonScoreTest, PowerUpsAreUsableOnlyWhileTheBoardRests) {
    const ButtonCase& c = GetParam();
    Launch();
    Seconds(0.5);
    if (c.undoSaved) game().SaveJsonUndo();
    // The flags are set by hand with no merge or spawn behind them, so one frame is enough for the
    // refresh to read them and nothing else clears them first.
    board().isMerging = c.merging;
    game().isSpawningPlayDice = c.spawning;
    if (c.input) {
        GameController::IsInputEnabled.ReleaseAll();
    } else {
        // A single hold is enough to turn input off, whereas the other branch has to release every
        // hold to be sure it is on.
        GameController::IsInputEnabled.Take(InputHold::Settings);
    }
    PlayerControl::instance->isDiceMoving = c.moving;
    Frame();
    EXPECT_EQ(game().UndoBtn->interactable(), c.undo);
    EXPECT_EQ(game().BombBtn->interactable(), c.bomb);
    board().isMerging = false;
}

// Undo needs more than Bomb does: a missing snapshot or disabled input turns off Undo alone, while
// merging, spawning or a lifted piece turns off both.
INSTANTIATE_TEST_SUITE_P(
    States, PowerUpButtonScoreTest,
    ::testing::Values(ButtonCase{"Resting", true, false, false, true, false, true, true},
                      ButtonCase{"NoUndoSnapshot", false, false, false, true, false, false, true},
                      ButtonCase{"Merging", true, true, false, true, false, false, false},
                      ButtonCase{"Spawning", true, false, true, true, false, false, false},
                      ButtonCase{"InputOff", true, false, false, false, false, false, true},
                      ButtonCase{"PieceLifted", true, false, false, true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameControllerScoreTest, TheGoalSliderShowsProgressSinceTheLastGoal) {
    Credit(30, 0);
    Seconds(0.3);
    // The first goal is 100 and none has been reached, so 30 points fill 30 / 100 of the slider.
    EXPECT_FLOAT_EQ(game().scoreSlider->value(), 0.3f);
    // A goal equal to the last one reached would divide by zero: the slider is left as it is.
    game().scoreMark = 0;
    // The score rises to 50, which would show as 0.5 against the old goal, so an unchanged 0.3
    // proves that the update was skipped.
    Credit(20, 0);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(game().scoreSlider->value(), 0.3f);
}

}  // namespace
}  // namespace dice::testing
