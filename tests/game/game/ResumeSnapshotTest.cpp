#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "engine/storage/DataDirectory.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "persistence/PlayerInfo.h"
#include "persistence/SaveManager.h"

namespace dice::testing {
namespace {

// Only a settled game is written as the resume snapshot, and a launch never loses a usable one.
class ResumeSnapshotTest : public ::testing::Test {
protected:
    std::string Slot(SaveType slot) {
        return fixture.data().Read(SaveManager::FileName(slot)).value_or("<missing>");
    }

    // A level-3 die on (2, 2) and a pair 2 + 1 in the holder, score 70, on the disk.
    void PutSnapshot(const std::string& piece) {
        std::vector<TileInfo> tiles;
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 5; ++y) {
                tiles.push_back(
                    {"(" + std::to_string(x) + ".0, " + std::to_string(y) + ".0)", x == 2 && y == 2 ? 3 : 0});
            }
        }
        SaveManager::WritePlayBoard(SaveType::ResumeBoard, tiles);
        fixture.data().WriteAtFrameEnd(SaveManager::FileName(SaveType::ResumeDice), piece);
        SaveManager::WriteScore(SaveType::ResumeScore, 70);
        engine::DataDirectory::FlushAll();
    }

    bool ResumeFromMenu() {
        const auto* resume = fixture.game().resumeBtn->GetComponent<engine::Button>();
        return fixture.game().resumeBtn->activeSelf() &&
               fixture.RunUntil([&] { return resume->IsInteractable(); }) && fixture.Tap("resumeBtn");
    }

    GameFixture fixture{{.launch = Launch::Returning, .seed = 4}};
};

// Issue rows: a snapshot taken mid-merge lost the merged dice; one with an empty holder left the resumed
// game without a piece for good. A request made then waits for the game to settle.
TEST_F(ResumeSnapshotTest, RequestsWhileTheBoardMergesOrTheHolderIsEmptyWaitForASettledMoment) {
    ASSERT_TRUE(fixture.StartNewGame());
    fixture.Frames(1);
    const std::string settled = Slot(SaveType::ResumeBoard);
    ASSERT_NE(settled.size(), 0u);
    GameController& game = fixture.game();
    Board& board = fixture.board();
    engine::Transform& holder = game.playDicePos->transform();
    std::vector<engine::Transform*> piece(holder.children().begin(), holder.children().end());
    const struct {
        const char* what;
        std::function<void(bool)> unsettle;
    } moments[] = {
        {"the board merges", [&](bool on) { board.isMerging = on; }},
        {"a tile merges", [&](bool on) { board.allTiles[1][1]->isMerging = on; }},
        {"a chain waits to be scored", [&](bool on) { board.comboCount = on ? 1 : 0; }},
        {"the holder is empty",
         [&](bool on) {
             for (engine::Transform* die : piece) die->SetParent(on ? nullptr : &holder, true);
         }},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.what);
        board.allTiles[0][0]->tileLevel = 4;  // what a half-done merge would leave behind
        moment.unsettle(true);
        game.SaveJsonResume();
        fixture.Frames(1);
        EXPECT_EQ(Slot(SaveType::ResumeBoard), settled);
        board.allTiles[0][0]->tileLevel = 0;
        moment.unsettle(false);
        fixture.Frames(1);
        EXPECT_EQ(Slot(SaveType::ResumeBoard), settled) << "the request is written once settled";
    }

    board.allTiles[0][0]->tileLevel = 4;
    game.SaveJsonResume();
    EXPECT_EQ(Slot(SaveType::ResumeBoard), settled) << "written at the end of the frame, not before";
    fixture.Frames(1);
    EXPECT_NE(Slot(SaveType::ResumeBoard), settled) << "a settled moment is written";
}

TEST_F(ResumeSnapshotTest, AResumedSnapshotWithoutAPieceAsksForOne) {
    PutSnapshot("[]");
    fixture.Relaunch();
    fixture.Frames(1);
    ASSERT_TRUE(ResumeFromMenu());
    EXPECT_TRUE(fixture.RunUntil([&] { return fixture.game().playDicePos->transform().childCount() > 0; }));
    EXPECT_EQ(fixture.board().allTiles[2][2]->tileLevel, 3);
    EXPECT_EQ(fixture.game().GetLerpScore(), 70);
}

// Issue row: a lost preference file made the next launch a first one, whose new game overwrote the
// resumable game within a second.
TEST_F(ResumeSnapshotTest, AFirstLaunchOverAUsableSnapshotOffersItInsteadOfANewGame) {
    PutSnapshot("[ \n{\"diceLevel\":2}, \n{\"diceLevel\":1}]");
    const std::string board = Slot(SaveType::ResumeBoard);
    fixture.data().Remove("prefs.json");
    fixture.Relaunch();
    fixture.Seconds(2);
    EXPECT_FALSE(fixture.game().isGameStarted);
    EXPECT_TRUE(fixture.game().mainMenu->activeSelf());
    EXPECT_EQ(Slot(SaveType::ResumeBoard), board);
    ASSERT_TRUE(ResumeFromMenu());
    EXPECT_TRUE(fixture.RunUntil([&] { return fixture.game().playDicePos->transform().childCount() == 2; }));
    EXPECT_EQ(fixture.game().GetLerpScore(), 70);
}

}  // namespace
}  // namespace dice::testing
