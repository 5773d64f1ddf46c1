// Progress that cannot be stored: the player is told while it lasts and plays on; once the stores work
// again the notice goes by itself and the next launch resumes the game as the player left it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "persistence/SaveManager.h"
#include "support/FileSizeLimit.h"
#include "tools/Bot.h"

namespace dice::testing {
namespace {

namespace fs = std::filesystem;

// Compared with the whole label, so a change to the wording in the game has to be made here too.
constexpr const char* kNoticeText = "Progress can't be saved right now";
// Failed stores are tried again once a second.
constexpr double kStoresRetried = 1.1;

// Runs the whole game through GameFixture and plays it with the bot, so saving, the notice and
// resuming are checked together, as a player would meet them.
class StorageNoticeTest : public ::testing::Test {
protected:
    bool NoticeShown() const { return fixture.Dump()["game"]["storage"]["noticeShown"]; }

    // One move as a player makes it, then the board settles.
    void PlayMove() {
        Bot bot(fixture.runner());
        Bot::GameResult result;
        // Tutorials and panels on the way are closed first.
        for (int step = 0; step < GameFixture::kWaitLimitFrames && result.moves == 0; ++step) {
            // Time advances only when the bot reports that it waited; the step limit ends the loop
            // if no move is ever made.
            if (bot.Step(result) == Bot::Progress::Waited) fixture.Frames(1);
        }
        ASSERT_EQ(result.moves, 1);
        // A move has settled once new dice are in the holder and neither a merge nor a spawn is
        // still running.
        ASSERT_TRUE(fixture.RunUntil([&] {
            const GameController& game = fixture.game();
            return game.playDicePos->transform().childCount() > 0 && !fixture.board().isMerging &&
                   !game.isSpawningPlayDice;
        }));
        // Saves are written at the end of a frame, so these frames let the move reach the disk, or
        // fail to, before the caller goes on.
        fixture.Frames(2);
    }

    // Flattens the board column by column, so two readings can be compared across a relaunch.
    std::vector<int> Levels() const {
        std::vector<int> levels;
        for (const auto& column : fixture.board().allTiles) {
            for (const auto& tile : column) levels.push_back(tile->tileLevel);
        }
        return levels;
    }

    // The press a finger on the notice's middle would make: it goes to whatever lies below.
    std::string PressedThroughTheNotice() const {
        // Returns the name of the object hit at the notice's centre, or an empty string if nothing
        // there takes the press.
        const auto* rect = fixture.Find<engine::RectTransform>("storageNoticeUI");
        const engine::Graphic* target = engine::EventSystem::current()->Raycast(rect->ScreenCenter());
        return target ? target->gameObject().name() : "";
    }

    bool ResumeFromMenu() {
        fixture.Frames(1);
        const auto* resume = fixture.Find<engine::Button>("resumeBtn");
        // The order of the chain matters: the button must be visible, then become interactable,
        // before the tap; dice in the holder show that the game is back. The first step to fail
        // gives false.
        return fixture.game().resumeBtn->activeSelf() &&
               fixture.RunUntil([&] { return resume->IsInteractable(); }) && fixture.Tap("resumeBtn") &&
               fixture.RunUntil([&] { return fixture.game().playDicePos->transform().childCount() > 0; });
    }

    GameFixture fixture{{.launch = Launch::Returning, .seed = 4}};
};

// A fault and its removal. The end step must undo the begin step completely, because the next case
// starts a new game in the same folder.
struct Failure {
    const char* what;
    std::function<void(const fs::path& folder)> begin;
    std::function<void(const fs::path& folder)> end;
};

TEST_F(StorageNoticeTest, ShownWhileStoresFailAndGoneWhenTheyWorkAgainWithNothingLost) {
    // Declared outside the lambdas so that the limit lasts from begin to end; leaving the test
    // early lifts it too.
    std::optional<testsupport::FileSizeLimit> fullDisk;
    // Puts a folder where a file belongs. Its child keeps it from being empty, so a plain remove
    // of that name fails as well.
    const auto blocked = [](const char* name) {
        return [name](const fs::path& folder) {
            fs::remove(folder / name);
            fs::create_directories(folder / name / "inside");
        };
    };
    const auto unblocked = [](const char* name) {
        return [name](const fs::path& folder) { fs::remove_all(folder / name); };
    };
    const Failure failures[] = {
        {"a full disk", [&](const fs::path&) { fullDisk.emplace(0); },
         [&](const fs::path&) { fullDisk.reset(); }},
        {"the data folder removed, a file in its place",
         [](const fs::path& folder) {
             // This deletes everything saved so far, so resuming afterwards works only if the game
             // writes its state again in full.
             fs::remove_all(folder);
             std::ofstream(folder) << "not a folder";
         },
         [](const fs::path& folder) { fs::remove(folder); }},
        {"a folder in the resume record's place", blocked(SaveManager::kResumeCommitRecord),
         unblocked(SaveManager::kResumeCommitRecord)},
    };
    const fs::path folder = fixture.dataPath();
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        ASSERT_TRUE(fixture.StartNewGame());
        PlayMove();
        EXPECT_FALSE(NoticeShown());

        failure.begin(folder);
        PlayMove();
        EXPECT_TRUE(NoticeShown());
        EXPECT_TRUE(fixture.Dump()["game"]["storage"]["storesFailing"]);
        EXPECT_EQ(fixture.Find<engine::Text>("storageNoticeTxt")->text, kNoticeText);
        // The name must not start with "storageNotice", which would mean that the notice itself
        // caught the press.
        EXPECT_EQ(PressedThroughTheNotice().rfind("storageNotice", 0), std::string::npos);
        PlayMove();
        EXPECT_TRUE(NoticeShown()) << "the player plays on, told";
        // Taken after the second move made during the failure, so the state expected back is one
        // that could not be stored when it arose.
        const std::vector<int> board = Levels();
        const int score = fixture.game().GetScore();

        failure.end(folder);
        // No move is made in this time, so the retry alone has to store the game and remove the
        // notice.
        fixture.Seconds(kStoresRetried);
        EXPECT_FALSE(NoticeShown()) << "gone by itself, before the next move";
        // The running game is gone after this; board and score can come only from what the retry
        // stored.
        fixture.Relaunch();
        ASSERT_TRUE(ResumeFromMenu());
        EXPECT_EQ(Levels(), board);
        EXPECT_EQ(fixture.game().GetScore(), score);
        EXPECT_FALSE(NoticeShown());
    }
}

TEST_F(StorageNoticeTest, AFullDiskAtStartIsToldOverTheMenu) {
    ASSERT_TRUE(fixture.StartNewGame());
    PlayMove();
    const std::vector<int> board = Levels();
    {
        // The limit covers the relaunch and is lifted at the closing brace, before the wait for
        // the retry.
        testsupport::FileSizeLimit fullDisk(0);
        fixture.Relaunch();
        fixture.Frames(2);
        EXPECT_TRUE(fixture.game().mainMenu->activeInHierarchy());
        EXPECT_TRUE(NoticeShown());
    }
    fixture.Seconds(kStoresRetried);
    EXPECT_FALSE(NoticeShown());
    // The game saved before the limit must still be there: a start that cannot write may not cost
    // the player the stored one.
    ASSERT_TRUE(ResumeFromMenu());
    EXPECT_EQ(Levels(), board);
}

}  // namespace
}  // namespace dice::testing
