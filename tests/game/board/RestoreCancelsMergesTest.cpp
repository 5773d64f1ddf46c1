#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "persistence/SaveManager.h"
#include "piece/PlayerControl.h"

namespace dice::testing {
namespace {

constexpr int kSide = 5;

// A saved game: levels by column x, then row y, a single 2 in the holder and 40 points.
using Levels = std::vector<std::vector<int>>;
const Levels kSaved = {
    {2, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 3, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 5},
};

void WriteResumeSnapshot() {
    std::vector<TileInfo> tiles;
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            tiles.push_back({"(" + std::to_string(x) + ".0, " + std::to_string(y) + ".0)", kSaved[x][y]});
        }
    }
    SaveManager::WritePlayBoard(SaveType::ResumeBoard, tiles);
    SaveManager::WritePlayDice(SaveType::ResumeDice, {{2}});
    SaveManager::WriteScore(SaveType::ResumeScore, 40);
}

Levels BoardLevels() {
    Levels levels(kSide, std::vector<int>(kSide));
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) levels[x][y] = Board::instance->allTiles[x][y]->tileLevel;
    }
    return levels;
}

struct ResumeCase {
    std::uint32_t seed;
    int frame;
};

class RestoreCancelsMergesTest : public ::testing::TestWithParam<ResumeCase> {};

// The menu works before the random opening has finished merging. A merge the opening queued must not
// act on the resumed dice, and nothing of the opening's chain may reach the resumed score.
TEST_P(RestoreCancelsMergesTest, ResumingWhileTheOpeningSettlesRestoresTheSavedLevelsExactly) {
    const ResumeCase c = GetParam();
    GameFixture fixture({.launch = Launch::Returning, .seed = c.seed});
    WriteResumeSnapshot();
    fixture.Frames(c.frame - 1);
    const auto* resume = fixture.game().resumeBtn->GetComponent<engine::Button>();
    ASSERT_TRUE(resume->IsInteractable());
    ASSERT_TRUE(fixture.Tap("resumeBtn"));
    ASSERT_TRUE(fixture.RunUntil([&] {
        const GameController& g = fixture.game();
        return g.isGameStarted && !g.isGameStarting && !g.isSpawningPlayDice && !fixture.board().isMerging &&
               fixture.board().mergeStack.empty() && fixture.control().transform().childCount() > 0;
    }));
    fixture.Seconds(1);

    EXPECT_EQ(BoardLevels(), kSaved);
    EXPECT_EQ(fixture.game().GetScore(), 40);
    EXPECT_EQ(fixture.control().transform().childCount(), 1);
}

// Seed 100 is still merging its opening at frame 40; the later frames reach the end of its chain.
INSTANTIATE_TEST_SUITE_P(Openings, RestoreCancelsMergesTest,
                         ::testing::Values(ResumeCase{100, 40}, ResumeCase{100, 45}, ResumeCase{100, 52},
                                           ResumeCase{100, 62}, ResumeCase{7, 40}),
                         [](const auto& info) {
                             return "Seed" + std::to_string(info.param.seed) + "Frame" +
                                    std::to_string(info.param.frame);
                         });

}  // namespace
}  // namespace dice::testing
