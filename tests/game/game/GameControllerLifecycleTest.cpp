// The controller's whole life from launch to leaving: first run, later launches, the ways out, resume and
// damaged snapshots. They share one fixture and its checks of the menu and the game, so they stay in one
// file past the usual size.
#include <string>
#include <vector>

#include "game/game/GameSceneTest.h"
#include "persistence/SaveFormat.h"
#include "presentation/GameAssets.h"
#include "scene/GameScene.h"

namespace dice::testing {
namespace {

using engine::Log;

// Start-up reads the store and the save files, so tests seed both before Launch or Load. With
// nothing seeded, a launch is a first run and logs two errors for the missing charge counters;
// tests that expect another number of errors depend on which of the two they start from.
class GameControllerLifecycleTest : public GameSceneTest {
protected:
    // A player who has launched before: the first-run keys and both charge counters exist.
    static void SeedReturningPlayer() {
        // Called for what it leaves in the store; the result is not needed. The two counts below
        // keep start-up from logging its missing-key errors, so a test can expect Errors() to be
        // 0.
        PlayerInfo::GetFirstOpen();
        PlayerInfo::SetBombCount(3);
        PlayerInfo::SetUndoCount(3);
    }

    // A whole resume snapshot: a level-2 die on (0, 1), a pair 3 + 1 in the holder, score 40.
    static void WriteResumeSnapshot() {
        std::vector<TileInfo> tiles;
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 5; ++y) {
                // The names have the form "(0.0, 1.0)" and x is the outer loop, so tile (x, y) is
                // record 5 * x + y. The one die, on (0, 1), is therefore the second of the 25
                // records.
                tiles.push_back(
                    {"(" + std::to_string(x) + ".0, " + std::to_string(y) + ".0)", x == 0 && y == 1 ? 2 : 0});
            }
        }
        SaveManager::WritePlayBoard(SaveType::ResumeBoard, tiles);
        // The order counts: 3 comes back as the holder's first child and 1 as its second.
        SaveManager::WritePlayDice(SaveType::ResumeDice, {{3}, {1}});
        SaveManager::WriteScore(SaveType::ResumeScore, 40);
        // On the disk, as at the end of the frame that saved it.
        engine::DataDirectory::FlushAll();
    }

    // The error texts in the order they were logged. The first-run test compares the whole list,
    // so an additional error or a changed order fails it.
    static std::vector<std::string> ErrorLines() {
        std::vector<std::string> lines;
        for (const Log::Entry& entry : Log::Captured()) {
            if (entry.level == Log::Level::Error) lines.push_back(entry.text);
        }
        return lines;
    }

    // Board, dice and score, in that order. A cleared slot reads as an empty string, so a game
    // that is gone compares equal to three empty strings.
    std::vector<std::string> ResumeFiles() const {
        return {FileText(SaveType::ResumeBoard), FileText(SaveType::ResumeDice),
                FileText(SaveType::ResumeScore)};
    }
};

TEST_F(GameControllerLifecycleTest, FirstRunShowsTheTutorialAndStartsAGameWithPowerUpsLocked) {
    scene().Load();
    Frame();
    GameController& g = game();
    EXPECT_TRUE(g.howToPlayTut->activeSelf());
    EXPECT_FALSE(g.mainMenu->activeSelf());
    EXPECT_TRUE(g.isGameStarted);
    EXPECT_FALSE(GameController::IsInputEnabled) << "the card holds the piece";
    EXPECT_FALSE(g.UndoBtn->gameObject().activeSelf());
    EXPECT_FALSE(g.BombBtn->gameObject().activeSelf());
    // A tutorial handle reads true while its power-up is still locked and false once it is
    // unlocked; the later launches check both sides.
    EXPECT_TRUE(g.undoTut);
    EXPECT_TRUE(g.bomberTut);
    EXPECT_FALSE(g.resumeBtn->activeSelf());
    EXPECT_EQ(g.BombCountTxt->text, "3");
    EXPECT_EQ(g.UndoCountTxt->text, "3");
    EXPECT_EQ(g.ingameHighScore->text, "0");
    EXPECT_EQ(g.menuHighScore->text, "0");
    EXPECT_FALSE(g.comboScoreTxt->gameObject().activeSelf());
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);

    // The store a new installation has after its first start-up.
    EXPECT_EQ(store_->GetInt("BombCount"), 3);
    EXPECT_EQ(store_->GetInt("UndoCount"), 3);
    EXPECT_EQ(store_->GetString("ActiveDiceTheme"), "Classic");
    EXPECT_EQ(store_->GetString("ActiveBG"), "Classic");
    EXPECT_TRUE(store_->HasKey("MuteSFX"));
    EXPECT_TRUE(store_->HasKey("MuteMusic"));
    EXPECT_EQ(store_->GetInt("FirstOpen"), 1);
    EXPECT_EQ(store_->GetInt("BombUnlocked"), 0);
    EXPECT_EQ(store_->GetInt("UndoUnlocked"), 0);
    // Both errors belong to a normal first launch: the counters were missing and start-up then
    // stored 3 for each. The count at the end of this test is still two, so the opening may not
    // log another.
    EXPECT_EQ(ErrorLines(), (std::vector<std::string>{"No Bomb Count Key Found", "No Undo Count Key Found"}));

    // Volumes come from the mute flags; the music loops on its own object.
    for (const SoundAudioClip& entry : GameAssets::instance()->soundAudioClips) {
        EXPECT_FLOAT_EQ(entry.volume, entry.sound == Sound::Music ? 0.2f : 0.5f);
    }
    EXPECT_NE(scene().Find("Music"), nullptr);
    EXPECT_EQ(g.background->sprite, GameAssets::instance()->background[0]);
    EXPECT_EQ(g.mainMenuBackground->sprite, GameAssets::instance()->background[0]);

    // The board's opening hands out the first piece, a single die, into the game already running.
    Settle();
    EXPECT_EQ(holder().transform().childCount(), 1);
    // The game was already running when the piece was handed out, so it is saved for resuming.
    // Behind the menu the same opening saves nothing.
    EXPECT_FALSE(FileText(SaveType::ResumeBoard).empty());
    EXPECT_EQ(ErrorLines().size(), 2u);
}

// The flags and counts in the store before a launch, and the counter texts it should show. A count
// of 0 is shown as "+", other counts as their number.
struct UnlockCase {
    int bombUnlocked;
    int undoUnlocked;
    int bombCount;
    int undoCount;
    const char* bombText;
    const char* undoText;
};

class LaterLaunchLifecycleTest : public GameControllerLifecycleTest,
                                 public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(LaterLaunchLifecycleTest, WaitsInTheMenuAndShowsWhatIsUnlocked) {
    const UnlockCase& c = GetParam();
    SeedReturningPlayer();
    PlayerInfo::SetBombUnlocked(c.bombUnlocked);
    PlayerInfo::SetUndoUnlocked(c.undoUnlocked);
    PlayerInfo::SetBombCount(c.bombCount);
    PlayerInfo::SetUndoCount(c.undoCount);
    store_->SetInt("HighScore", 321);
    scene().Load();
    Frame();
    GameController& g = game();
    EXPECT_TRUE(g.mainMenu->activeSelf());
    EXPECT_FALSE(g.isGameStarted);
    EXPECT_FALSE(GameController::IsInputEnabled);
    EXPECT_FALSE(g.howToPlayTut);
    EXPECT_EQ(g.BombBtn->gameObject().activeSelf(), c.bombUnlocked == 1);
    // The handle is cast so that a bool is compared with a bool. Button and tutorial are
    // opposites: a power-up has either its button showing or its tutorial still to come.
    EXPECT_EQ(static_cast<bool>(g.bomberTut), c.bombUnlocked != 1);
    EXPECT_EQ(g.UndoBtn->gameObject().activeSelf(), c.undoUnlocked == 1);
    EXPECT_EQ(static_cast<bool>(g.undoTut), c.undoUnlocked != 1);
    EXPECT_EQ(g.BombCountTxt->text, c.bombText);
    EXPECT_EQ(g.UndoCountTxt->text, c.undoText);
    EXPECT_EQ(g.menuHighScore->text, "321");
    EXPECT_EQ(g.ingameHighScore->text, "321");
    EXPECT_FALSE(g.resumeBtn->activeSelf());
    // The menu is visible before it takes input: on the first frame the new-game button does not
    // react yet. Settle lets the opening finish, and only after it are the menu's buttons expected
    // to be interactable.
    EXPECT_FALSE(Interactable(g.newGameBtn));

    // The opening's piece waits behind the menu and belongs to no game: no resume snapshot.
    Settle();
    EXPECT_TRUE(Interactable(g.resumeBtn));
    EXPECT_EQ(holder().transform().childCount(), 1);
    EXPECT_EQ(FileText(SaveType::ResumeBoard), "");
    EXPECT_FALSE(FileExists(SaveType::ResumeDice));
    EXPECT_EQ(Errors(), 0);
}

// Each combination of the two unlock flags occurs once. The zero counts sit on an unlocked
// power-up, the bomb in the second case and the undo in the last, so "+" is checked where its
// button is visible.
INSTANTIATE_TEST_SUITE_P(Unlocks, LaterLaunchLifecycleTest,
                         ::testing::Values(UnlockCase{0, 0, 3, 3, "3", "3"}, UnlockCase{1, 0, 0, 5, "+", "5"},
                                           UnlockCase{0, 1, 4, 1, "4", "1"},
                                           UnlockCase{1, 1, 2, 0, "2", "+"}),
                         [](const auto& info) {
                             // The name comes from the flags alone, and GoogleTest wants unique
                             // names within a suite. A further case with flags already in the list
                             // would need the counts in its name too.
                             const UnlockCase& c = info.param;
                             if (c.bombUnlocked && c.undoUnlocked) return "BothUnlocked";
                             if (c.bombUnlocked) return "BombUnlocked";
                             return c.undoUnlocked ? "UndoUnlocked" : "NeitherUnlocked";
                         });

// Restart works in two steps. The call itself empties the resume slots and sets didPlayerRestart;
// the next frame reloads the scene, which reads the flag, goes past the menu into a game and
// resets the flag.
TEST_F(GameControllerLifecycleTest, RestartReloadsStraightIntoANewGame) {
    Launch();
    PlayerInfo::SetSecondChance(1);
    game().Restart();
    EXPECT_TRUE(PlayerInfo::didPlayerRestart);
    EXPECT_EQ(ResumeFiles(), (std::vector<std::string>{"", "", ""}));

    Frame();
    // The menu is hidden before the first frame of the reloaded scene is drawn.
    EXPECT_FALSE(game().mainMenu->activeSelf());
    EXPECT_TRUE(game().isGameStarted);
    EXPECT_TRUE(GameController::IsInputEnabled);
    EXPECT_FALSE(PlayerInfo::didPlayerRestart);
    // The 1 set above stood for a used second chance; the new game has to start with it unused.
    EXPECT_EQ(PlayerInfo::GetSecondChance(), 0);
    EXPECT_FALSE(game().howToPlayTut);
    Settle();
    EXPECT_EQ(holder().transform().childCount(), 1);
    EXPECT_FALSE(FileText(SaveType::ResumeBoard).empty());
}

// One way of leaving a game, held as a member function pointer so that one test body can run them
// all, with what should be seen after it.
struct LeaveCase {
    const char* name;
    void (GameController::*leave)();
    bool backInMenu;
    // How often each resume slot is cleared by the leave itself.
    int resumeClears;
};

class LeaveLifecycleTest : public GameControllerLifecycleTest,
                           public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveLifecycleTest, OnlyReturnHomeKeepsTheGameForResuming) {
    const LeaveCase& c = GetParam();
    Launch();
    // Without a saved game to begin with, keeping and clearing it could not be told apart.
    ASSERT_FALSE(FileText(SaveType::ResumeBoard).empty());
    const auto clears = [](const char* slot) {
        return engine::Log::Count(engine::Log::Level::Warning, std::string(slot) + ".json Cleared");
    };
    // The log also holds clears from the launch, so only the increase across the leave is
    // compared. The increase is read before the next frame, so that clears made by a reload would
    // not be counted as the leave's own.
    const int before[] = {clears("ResumeBoard"), clears("ResumeDice"), clears("ResumeScore")};
    (game().*c.leave)();
    EXPECT_EQ(clears("ResumeBoard") - before[0], c.resumeClears);
    EXPECT_EQ(clears("ResumeDice") - before[1], c.resumeClears);
    EXPECT_EQ(clears("ResumeScore") - before[2], c.resumeClears);
    Frame();
    // Back in the menu, the kept game is offered and none is running. Otherwise the player is
    // already in a new game, with neither menu nor offer showing.
    EXPECT_EQ(game().mainMenu->activeSelf(), c.backInMenu);
    EXPECT_EQ(game().resumeBtn->activeSelf(), c.backInMenu);
    EXPECT_EQ(game().isGameStarted, !c.backInMenu);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveLifecycleTest,
                         ::testing::Values(LeaveCase{"ReturnHome", &GameController::ReturnHome, true, 0},
                                           LeaveCase{"GiveUp", &GameController::GiveUp, false, 1},
                                           LeaveCase{"Restart", &GameController::Restart, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScreenCase {
    int width;
    int height;
    float orthographicSize;
};

class CameraLifecycleTest : public GameControllerLifecycleTest,
                            public ::testing::WithParamInterface<ScreenCase> {};

// The aspect is rounded to two decimals, halves to even, before it is compared with 0.52.
TEST_P(CameraLifecycleTest, NarrowScreensGetALargerView) {
    // Set before Load, because the camera's size is checked straight after it, with no frame in
    // between.
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    scene().Load();
    EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize(), GetParam().orthographicSize);
}

// 1080 / 2100 is 0.514, rounded to 0.51, which is below 0.52 and gives size 6. 1080 / 2080 is
// 0.5192 and would be below the limit as it stands, but it rounds to 0.52 and keeps the scene's
// own size. These two cases hold the rounding in place.
INSTANTIATE_TEST_SUITE_P(Screens, CameraLifecycleTest,
                         ::testing::Values(ScreenCase{1080, 2340, 6}, ScreenCase{1080, 2100, 6},
                                           ScreenCase{1080, 2080, GameSceneTest::kSceneOrthographicSize},
                                           ScreenCase{1080, 1920, GameSceneTest::kSceneOrthographicSize}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// resume chooses between Resume and a new game; resumable says whether a resume snapshot is
// written first.
struct UndoSlotCase {
    const char* name;
    bool resume;
    bool resumable;
};

class UndoSlotLifecycleTest : public GameControllerLifecycleTest,
                              public ::testing::WithParamInterface<UndoSlotCase> {};

// An undo snapshot belongs to the game it was taken in: only resuming that game keeps it.
TEST_P(UndoSlotLifecycleTest, OnlyAResumedGameKeepsTheUndoSnapshot) {
    const UndoSlotCase c = GetParam();
    SeedReturningPlayer();
    Launch();
    // Fills the three undo slots while the player is still in the menu, so whatever happens to
    // them afterwards is the doing of the start being tested.
    game().SaveJsonUndo();
    if (c.resumable) {
        SaveManager::SavePlayBoard(SaveType::ResumeBoard, game());
        SaveManager::SavePlayDice(SaveType::ResumeDice, game());
        SaveManager::SaveScore(SaveType::ResumeScore, game());
    }
    const std::vector<std::string> undo{FileText(SaveType::UndoBoard), FileText(SaveType::UndoPlayDice),
                                        FileText(SaveType::UndoScore)};
    ASSERT_FALSE(undo[0].empty());

    if (c.resume) {
        game().Resume();
    } else {
        game().StartGame("New");
    }
    const std::vector<std::string> after{FileText(SaveType::UndoBoard), FileText(SaveType::UndoPlayDice),
                                         FileText(SaveType::UndoScore)};
    // The parentheses around the second argument are needed: the preprocessor does not treat
    // braces as grouping, so the commas in the list would split it into several macro arguments.
    EXPECT_EQ(after, (c.resume ? undo : std::vector<std::string>{"", "", ""}));
    EXPECT_FALSE(game().mainMenu->activeSelf());
    EXPECT_TRUE(GameController::IsInputEnabled);
    // Only a new game sets the score goal back to the first one; a resumed game goes on with its
    // stored goal, which the next test checks.
    if (c.resume) return;
    EXPECT_EQ(store_->GetInt("ScoreMark"), kFirstGoal);
    EXPECT_EQ(store_->GetInt("ScoreMarkCount"), 0);
}

INSTANTIATE_TEST_SUITE_P(Starts, UndoSlotLifecycleTest,
                         ::testing::Values(UndoSlotCase{"NewWithoutAGameToResume", false, false},
                                           UndoSlotCase{"NewOverAGameToResume", false, true},
                                           UndoSlotCase{"ResumeOfTheGame", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameControllerLifecycleTest, AWholeSnapshotIsOfferedAndResumed) {
    SeedReturningPlayer();
    WriteResumeSnapshot();
    // The goal and its count are kept in the player's store, apart from the three snapshot files,
    // so a resume has to bring both sources together.
    PlayerInfo::SaveScoreMark(250);
    PlayerInfo::SaveScoreMarkCount(2);
    Launch();
    EXPECT_TRUE(game().resumeBtn->activeSelf());
    EXPECT_EQ(Errors(), 0);

    game().Resume();
    EXPECT_EQ(game().GetScore(), 40);
    // The displayed score starts at 40 as well, so a resumed score does not count up again from 0.
    EXPECT_EQ(game().GetLerpScore(), 40);
    EXPECT_EQ(game().scoreMark, 250);
    EXPECT_EQ(game().scoreMarkCount, 2);
    EXPECT_TRUE(game().isGameStarted);
    EXPECT_FALSE(game().mainMenu->activeSelf());
    EXPECT_TRUE(grabArea().enabled());
    Frames(3);
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) EXPECT_EQ(tile(x, y).tileLevel, x == 0 && y == 1 ? 2 : 0);
    }
    ASSERT_EQ(holder().transform().childCount(), 2);
    EXPECT_EQ(holder().transform().GetChild(0)->gameObject().GetComponent<Dice>()->level, 3);
    EXPECT_EQ(holder().transform().GetChild(1)->gameObject().GetComponent<Dice>()->level, 1);
    EXPECT_EQ(Errors(), 0);
}

// Damage to a single slot; the other two stay whole, so one bad slot must be enough to refuse the
// game. Empty bytes differ from no bytes: the file is there with nothing in it.
struct DamageCase {
    const char* name;
    SaveType slot;
    // Nothing: the file is missing.
    std::optional<std::string> bytes;
};

class DamagedSnapshotLifecycleTest : public GameControllerLifecycleTest,
                                     public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSnapshotLifecycleTest, IsNotOfferedAndResumeStartsANewGame) {
    const DamageCase& c = GetParam();
    SeedReturningPlayer();
    WriteResumeSnapshot();
    if (c.bytes) {
        PutFile(c.slot, *c.bytes);
    } else {
        std::filesystem::remove(root_ / SaveManager::FileName(c.slot));
    }
    // Taken after the damage, to show that the launch only reads the slots: it neither repairs nor
    // clears them.
    const std::vector<std::string> before = ResumeFiles();
    // Leaves only what the launch logs, which must be exactly one error for the one damaged slot.
    Log::ClearCapture();
    Launch();
    EXPECT_FALSE(game().resumeBtn->activeSelf());
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(ResumeFiles(), before);

    // Called directly, since the button is hidden. Score 0 and a single die show a new game, as
    // the snapshot held 40 and a pair.
    game().Resume();
    EXPECT_TRUE(game().isGameStarted);
    EXPECT_FALSE(game().mainMenu->activeSelf());
    EXPECT_EQ(game().GetScore(), 0);
    EXPECT_EQ(holder().transform().childCount(), 1);
    EXPECT_EQ(store_->GetInt("ScoreMark"), kFirstGoal);
    EXPECT_EQ(ResumeFiles(), (std::vector<std::string>(3, ""))) << "the new game replaces it at once";
}

// A board of the given number of records, written by the game's own formatter so that the text has
// the real layout. Each record has level 1.
std::string BoardText(int records) {
    return SaveFormat::FormatBoard(
        std::vector<TileInfo>(static_cast<size_t>(records), TileInfo{"(0.0, 0.0)", 1}));
}

// The level case swaps the 13 characters of "tileLevel":1, quotes included, in the first record
// for level 7. Both BoardText(25) calls give the same text, so a position found in one fits the
// other. If the formatter's spacing changed, find would return npos and replace would throw.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedSnapshotLifecycleTest,
    ::testing::Values(DamageCase{"DiceSlotMissing", SaveType::ResumeDice, std::nullopt},
                      DamageCase{"ScoreSlotMissing", SaveType::ResumeScore, std::nullopt},
                      DamageCase{"BoardUnparsable", SaveType::ResumeBoard, "[\n{\"tileName\":"},
                      DamageCase{"BoardOf24Records", SaveType::ResumeBoard, BoardText(24)},
                      DamageCase{"BoardLevelOutOfRange", SaveType::ResumeBoard,
                                 BoardText(25).replace(BoardText(25).find("\"tileLevel\":1"), 13,
                                                       "\"tileLevel\":7")},
                      DamageCase{"ThreePlayDice", SaveType::ResumeDice,
                                 "[ \n{\"diceLevel\":1}, \n{\"diceLevel\":2}, \n{\"diceLevel\":3}]"},
                      DamageCase{"ScoreWithoutARecord", SaveType::ResumeScore, "[]"},
                      DamageCase{"ScoreSlotEmpty", SaveType::ResumeScore, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Names are matched with their case: "christmas" is refused although "Christmas" is a theme. Each
// refused name logs one error and is overwritten in the store with "Classic".
TEST_F(GameControllerLifecycleTest, ADamagedThemeChoiceFallsBackToTheFirstMember) {
    SeedReturningPlayer();
    store_->SetString("ActiveDiceTheme", "christmas");
    store_->SetString("ActiveBG", "Sunset");
    Launch();
    EXPECT_EQ(PlayerInfo::currentDiceTheme, PlayerDiceTheme::Classic);
    EXPECT_EQ(PlayerInfo::currentBG, PlayerBG::Classic);
    EXPECT_EQ(store_->GetString("ActiveDiceTheme"), "Classic");
    EXPECT_EQ(store_->GetString("ActiveBG"), "Classic");
    EXPECT_EQ(Errors(), 2);
    EXPECT_EQ(game().background->sprite, GameAssets::instance()->background[0]);
}

TEST_F(GameControllerLifecycleTest, StoredChoicesAndMuteFlagsAreAppliedAtStartUp) {
    SeedReturningPlayer();
    store_->SetString("ActiveDiceTheme", "Christmas");
    store_->SetString("ActiveBG", "Xmas");
    store_->SetInt("MuteSFX", 1);
    store_->SetInt("MuteMusic", 0);
    scene().Load();
    Frame();
    EXPECT_EQ(PlayerInfo::currentDiceTheme, PlayerDiceTheme::Christmas);
    EXPECT_EQ(PlayerInfo::currentBG, PlayerBG::Xmas);
    EXPECT_EQ(game().background->sprite, GameAssets::instance()->background[3]);
    // Each flag acts on its own group: with effects muted their volume is 0, while the music keeps
    // its 0.2.
    for (const SoundAudioClip& entry : GameAssets::instance()->soundAudioClips) {
        EXPECT_FLOAT_EQ(entry.volume, entry.sound == Sound::Music ? 0.2f : 0.0f);
    }
}

// The same ways into and out of a game, with the scene the app builds and its wiring.
TEST_F(GameControllerLifecycleTest, TheGameSceneStartsLeavesAndResumesGames) {
    // Set before Launch, so that the launch and the later reloads use the app's builder. Nothing
    // is seeded, so this begins as a first run with the tutorial card.
    scene().SetBuilder(BuildGameScene);
    Launch();
    EXPECT_TRUE(game().howToPlayTut->activeSelf());
    EXPECT_FALSE(game().mainMenu->activeSelf());
    EXPECT_TRUE(game().isGameStarted);
    EXPECT_TRUE(game().undoTut);
    EXPECT_TRUE(game().bomberTut);

    game().ReturnHome();
    Settle();
    EXPECT_TRUE(game().mainMenu->activeSelf());
    EXPECT_TRUE(game().resumeBtn->activeSelf());
    EXPECT_FALSE(game().howToPlayTut);

    // The game resumed here is the one left above, saved when the opening handed out its single
    // die, so one die comes back.
    game().Resume();
    Frames(3);
    EXPECT_TRUE(game().isGameStarted);
    EXPECT_FALSE(game().mainMenu->activeSelf());
    EXPECT_EQ(holder().transform().childCount(), 1);

    game().GiveUp();
    Frame();
    EXPECT_FALSE(game().mainMenu->activeSelf());
    EXPECT_FALSE(game().resumeBtn->activeSelf());
    EXPECT_TRUE(game().isGameStarted);
    Settle();
    // As many as a first run logs for its missing counters: going home, resuming and giving up add
    // none.
    EXPECT_EQ(Errors(), 2);
}

}  // namespace
}  // namespace dice::testing
