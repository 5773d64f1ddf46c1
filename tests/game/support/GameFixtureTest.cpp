#include <gtest/gtest.h>

#include <filesystem>

#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "persistence/PlayerInfo.h"

namespace dice::testing {
namespace {

// A relaunch is a new process over the same folder: the store survives, the statics do not.
TEST(GameFixtureTest, RelaunchKeepsTheDataAndStartsTheProcessAfresh) {
    std::filesystem::path folder;
    {
        GameFixture fixture;
        folder = fixture.dataPath();
        fixture.Frames(1);
        // The first launch's how-to-play card holds the piece until it is closed.
        ASSERT_TRUE(fixture.Tap("howToPlayTutOkBtn"));
        ASSERT_TRUE(GameController::IsInputEnabled);
        PlayerInfo::SetHighScore(42);

        fixture.Relaunch();
        EXPECT_FALSE(GameController::IsInputEnabled);
        EXPECT_EQ(fixture.preferences().GetInt("HighScore"), 42);
        fixture.Frames(1);
        EXPECT_TRUE(fixture.Find("mainMenu")->activeSelf());
        EXPECT_EQ(fixture.Find("howToPlayTut"), nullptr);
        EXPECT_TRUE(std::filesystem::exists(folder));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(GameFixtureTest, TapReportsAMissingObjectWithoutRunningAFrame) {
    GameFixture fixture;
    fixture.Frames(1);
    const uint64_t frame = fixture.Dump()["frame"].get<uint64_t>();
    EXPECT_FALSE(fixture.Tap("no such object"));
    EXPECT_EQ(fixture.Dump()["frame"].get<uint64_t>(), frame);
}

}  // namespace
}  // namespace dice::testing
