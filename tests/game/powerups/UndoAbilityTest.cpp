/*
 * Checks that Undo takes back exactly one drop for one charge, and that it refuses when its saved
 * state cannot be used. A drop leaves three undo slots, for board, piece and score; a press on
 * Undo restores from them and empties them, so a second undo needs another drop first. The tests
 * reach these slots in two ways: through play, and by writing their files directly to imitate an
 * interrupted or damaged save. They then compare levels, piece, score and charge count with values
 * noted beforehand.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/powerups/PowerUpFixture.h"
#include "persistence/PlayerInfo.h"
#include "powerups/UndoAbility.h"

namespace dice::testing {
namespace {

// Two twos at the bottom left wait for a third; a four stands apart.
PowerUpSetup PairOfTwos(int undoCount = 3) {
    PowerUpSetup setup;
    setup.board[0][0] = 2;
    setup.board[1][0] = 2;
    setup.board[4][4] = 4;
    setup.piece = {2};
    setup.undoCount = undoCount;
    return setup;
}

namespace fs = std::filesystem;

class UndoAbilityTest : public PowerUpTest {
protected:
    // What reached the disk.
    static std::string FileText(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        // Reads the bytes as they are, without skipping white space. A file that cannot be opened
        // gives an empty string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void PutText(const fs::path& file, const std::string& text) {
        // Replaces the whole content. The stream is a temporary, so the file is closed by the end
        // of this statement, before a relaunch reads it.
        std::ofstream(file, std::ios::binary) << text;
    }
};

TEST_F(UndoAbilityTest, UndoAfterAMergingDropRestoresBoardPieceAndScoreForOneCharge) {
    Resume(PairOfTwos());
    const Grid before = Levels();
    EXPECT_FALSE(Interactable("UndoBtn"));
    // The third two lands beside (0, 0) and (1, 0) and completes the row, so the drop merges and
    // scores. Undo then has to bring back a board that the merge has changed, not just remove one
    // die.
    Drop(2, 0);
    ASSERT_TRUE(Settle());
    ASSERT_GT(game().GetScore(), 10);
    ASSERT_NE(Levels(), before);
    ASSERT_TRUE(Interactable("UndoBtn"));

    ASSERT_TRUE(fixture_.Tap("UndoBtn"));
    fixture_.Frames(3);
    EXPECT_EQ(Levels(), before);
    EXPECT_EQ(Piece(), std::vector<int>{2});
    EXPECT_EQ(game().GetScore(), 10);
    EXPECT_EQ(Text("ScoreTxt"), "10");
    // The count goes from 3 to 2 in the preference, in the label and in the dumped state.
    EXPECT_EQ(fixture_.preferences().GetInt("UndoCount"), 2);
    EXPECT_EQ(Text("UndoCountTxt"), "2");
    EXPECT_EQ(PowerUps()["undoCount"], 2);
    EXPECT_FALSE(Interactable("UndoBtn"));
    for (SaveType slot : {SaveType::UndoBoard, SaveType::UndoPlayDice, SaveType::UndoScore}) {
        EXPECT_FALSE(SaveManager::CheckJson(slot)) << SaveManager::FileName(slot);
    }
    EXPECT_EQ(engine::Log::Count(engine::Log::Level::Error), 0);
    EXPECT_EQ(EventsNamed("Power_Up_Undo_Used"), 1);

    // The same drop can be made again: the restored board merges as before.
    ASSERT_TRUE(Settle());
    Drop(2, 0);
    ASSERT_TRUE(Settle());
    EXPECT_NE(Levels(), before);
}

TEST_F(UndoAbilityTest, TheLastChargeShowsPlusAndTheNextPressOpensTheNotice) {
    Resume(PairOfTwos(1));
    // The tile (3, 3) touches the four at (4, 4) only by a corner, and the levels differ, so this
    // drop merges nothing.
    Drop(3, 3);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(fixture_.Tap("UndoBtn"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Text("UndoCountTxt"), "+");
    EXPECT_EQ(PlayerInfo::GetUndoCount(), 0);

    // Fills the undo slots again. The button can then be pressed, and the missing charge alone is
    // the reason for the notice.
    Drop(3, 3);
    ASSERT_TRUE(Settle());
    const Grid afterDrop = Levels();
    ASSERT_TRUE(fixture_.Tap("UndoBtn"));
    EXPECT_TRUE(Shown("undoNotice"));
    EXPECT_TRUE(PowerUps()["undoNotice"]);
    EXPECT_FALSE(GameController::IsInputEnabled);
    fixture_.Seconds(0.3);
    EXPECT_EQ(fixture_.Find("undoNoticeContent")->transform().localPosition(), engine::Vector3::zero());
    // Input is off: the piece cannot be dragged while the notice is up.
    Drop(1, 3);
    fixture_.Frames(10);
    EXPECT_EQ(Levels(), afterDrop);
    // Opening the notice has changed the label from plus to 0, and closing it keeps the 0.
    EXPECT_EQ(Text("UndoCountTxt"), "0");

    ASSERT_TRUE(fixture_.Tap("undoNoticeCloseBtn"));
    fixture_.Seconds(0.3);
    EXPECT_FALSE(Shown("undoNotice"));
    EXPECT_TRUE(GameController::IsInputEnabled);
    EXPECT_EQ(Text("UndoCountTxt"), "0");
    EXPECT_EQ(Levels(), afterDrop);
    EXPECT_EQ(PlayerInfo::GetUndoCount(), 0);
}

// A kill lands between the renames of the undo files of a drop: the board's file is of the new moment,
// the piece's and the score's are still of the drop before. The relaunch finishes the set from its
// commit record, so Undo takes back exactly the last drop.
TEST_F(UndoAbilityTest, AKillBetweenTheUndoFilesStillUndoesTheLastDropAfterTheRelaunch) {
    Resume(PairOfTwos());
    Drop(3, 3);
    ASSERT_TRUE(Settle());
    const fs::path folder = fixture_.dataPath();
    // Reads the file anew on each call, so the same lambda gives the texts before and after the
    // second drop.
    const auto text = [&](SaveType slot) { return FileText(folder / SaveManager::FileName(slot)); };
    const std::string earlierPiece = text(SaveType::UndoPlayDice);
    const std::string earlierScore = text(SaveType::UndoScore);
    const Grid beforeLastDrop = Levels();
    const std::vector<int> lastPiece = Piece();
    const int scoreBeforeLastDrop = game().GetScore();
    Drop(1, 2);
    ASSERT_TRUE(Settle());
    ASSERT_NE(Levels(), beforeLastDrop) << "the second drop landed";
    // If both drops had left the same score text, putting the earlier one back would change
    // nothing and the test would pass without testing the repair.
    ASSERT_NE(text(SaveType::UndoScore), earlierScore);

    // Two of the three files go back to the first drop while the board's stays at the second: the
    // mixed set that the relaunch has to sort out.
    PutText(folder / SaveManager::FileName(SaveType::UndoPlayDice), earlierPiece);
    PutText(folder / SaveManager::FileName(SaveType::UndoScore), earlierScore);
    fixture_.Relaunch();
    fixture_.Frames(1);
    // Resumes by hand, because the fixture's Resume would write its own board, piece and score
    // over the saved game under test.
    auto* resume = fixture_.Find<engine::Button>("resumeBtn");
    ASSERT_TRUE(fixture_.RunUntil([resume] { return resume->IsInteractable(); }));
    ASSERT_TRUE(fixture_.Tap("resumeBtn"));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(fixture_.Tap("UndoBtn"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Levels(), beforeLastDrop);
    EXPECT_EQ(Piece(), lastPiece);
    EXPECT_EQ(game().GetScore(), scoreBeforeLastDrop);
}

// What the undo slots hold when Undo is called; every case is refused with "Unable to undo", uses
// no charge and leaves the board and the piece as they were.
struct RefusalCase {
    const char* name;
    bool drop;
    SaveType slot;
    const char* text;  // nullptr: the slot as the drop left it
    // How many errors the log should show. The single warning is expected in all cases, the error
    // just where the slot's content is damaged.
    int errors;
};

class UndoRefusalTest : public UndoAbilityTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(UndoRefusalTest, RefusedWithoutAChargeAndNothingChanges) {
    const RefusalCase& c = GetParam();
    Resume(PairOfTwos());
    if (c.drop) {
        Drop(3, 3);
        ASSERT_TRUE(Settle());
    }
    // Written after the board has settled, so the drop's own save does not replace it.
    if (c.text) {
        ASSERT_TRUE(fixture_.data().Write(SaveManager::FileName(c.slot), c.text));
    }
    const Grid board = Levels();
    const std::vector<int> piece = Piece();
    const int score = game().GetScore();
    // Drops what the steps before have logged, so the counts below belong to the one call of Undo.
    engine::Log::ClearCapture();

    // Called directly and not through the button, which is not interactable when there is nothing
    // to undo.
    game().Undo();
    fixture_.Frames(3);
    EXPECT_EQ(engine::Log::Count(engine::Log::Level::Warning, UndoAbility::kRefused), 1);
    EXPECT_EQ(engine::Log::Count(engine::Log::Level::Error), c.errors);
    EXPECT_EQ(Levels(), board);
    EXPECT_EQ(Piece(), piece);
    EXPECT_EQ(game().GetScore(), score);
    EXPECT_EQ(PlayerInfo::GetUndoCount(), 3);
    EXPECT_EQ(Text("UndoCountTxt"), "3");
    EXPECT_EQ(EventsNamed("Power_Up_Undo_Used"), 0);
}

// An emptied slot counts as nothing to undo and logs no error. Content that is there but unusable
// logs one: text cut off in the middle, a die level of 9, an object where a list belongs, or a
// score list without a record.
INSTANTIATE_TEST_SUITE_P(
    Slots, UndoRefusalTest,
    ::testing::Values(RefusalCase{"NoDropYet", false, SaveType::UndoBoard, nullptr, 0},
                      RefusalCase{"BoardCleared", true, SaveType::UndoBoard, "", 0},
                      RefusalCase{"ScoreCleared", true, SaveType::UndoScore, "", 0},
                      RefusalCase{"PieceCleared", true, SaveType::UndoPlayDice, "", 0},
                      RefusalCase{"BoardDamaged", true, SaveType::UndoBoard, "[{\"tileName\":", 1},
                      RefusalCase{"PieceLevelOutOfRange", true, SaveType::UndoPlayDice, "[{\"diceLevel\":9}]",
                                  1},
                      RefusalCase{"ScoreDamaged", true, SaveType::UndoScore, "{}", 1},
                      RefusalCase{"ScoreWithoutRecords", true, SaveType::UndoScore, "[]", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoAbilityTest, ASecondPressBeforeTheBoardRestoreHasClearedItsSlotIsRefused) {
    Resume(PairOfTwos());
    Drop(3, 3);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(fixture_.Tap("UndoBtn"));
    // The board slot is cleared at the end of the frame after the press; the score slot already is.
    ASSERT_TRUE(SaveManager::CheckJson());
    game().Undo();
    // The second call falls between the clearing of the two slots. It must be refused as a whole,
    // so one charge goes, from 3 to 2, and the drop is taken back once.
    EXPECT_EQ(engine::Log::Count(engine::Log::Level::Warning, UndoAbility::kRefused), 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(PlayerInfo::GetUndoCount(), 2);
    EXPECT_EQ(tile(3, 3).tileLevel, 0);
    EXPECT_EQ(Piece(), std::vector<int>{2});
}

TEST_F(UndoAbilityTest, ARestoredPieceOfNoDiceAsksForTheNextPiece) {
    Resume(PairOfTwos());
    Drop(3, 3);
    ASSERT_TRUE(Settle());
    // An empty list is a valid piece without dice, unlike the emptied slot in the refusal cases.
    // Undo therefore goes through and costs a charge, and the game has to supply a new piece or
    // the player would have nothing to drop.
    ASSERT_TRUE(fixture_.data().Write(SaveManager::FileName(SaveType::UndoPlayDice), "[]"));
    ASSERT_TRUE(fixture_.Tap("UndoBtn"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(tile(3, 3).tileLevel, 0);
    EXPECT_FALSE(Piece().empty());
    EXPECT_EQ(PlayerInfo::GetUndoCount(), 2);
}

TEST_F(UndoAbilityTest, ANewGameOverADamagedResumeSnapshotEmptiesTheUndoSlots) {
    // Resume is not used here, so the unlock is set by hand. Without it the button could be off
    // for being locked, whatever the slots hold.
    fixture_.preferences().SetInt("UndoUnlocked", 1);
    // Fills all three undo slots as an earlier game might have left them, so that finding them
    // empty later is the work of the new game.
    SaveManager::WritePlayBoard(SaveType::UndoBoard, std::vector<TileInfo>(25, TileInfo{"(0.0, 0.0)", 1}));
    SaveManager::WritePlayDice(SaveType::UndoPlayDice, {{1}});
    SaveManager::WriteScore(SaveType::UndoScore, 99);
    // A list cut off after its first key, so the saved board cannot be read when the new game
    // starts.
    ASSERT_TRUE(fixture_.data().Write(SaveManager::FileName(SaveType::ResumeBoard), "[{\"tileName\":"));
    ASSERT_TRUE(fixture_.StartNewGame());
    for (SaveType slot : {SaveType::UndoBoard, SaveType::UndoPlayDice, SaveType::UndoScore}) {
        EXPECT_FALSE(SaveManager::CheckJson(slot)) << SaveManager::FileName(slot);
    }
    EXPECT_FALSE(Interactable("UndoBtn"));
}

}  // namespace
}  // namespace dice::testing
