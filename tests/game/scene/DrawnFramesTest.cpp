#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "engine/assets/Image.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/piece/PlayerControlFixture.h"
#include "scene/GameDump.h"
#include "support/TempDir.h"

namespace dice::testing {
namespace {

constexpr int kSettleLimit = 600;

// The game on the headless platform's kept screen, small so that each frame can be checked against a
// full drawing of the same moment (the platform's screenshot, taken as the frame renders): whether a
// frame was drawn or left alone, the screen never shows anything but that frame.
class DrawnFramesTest : public PlayerControlFixture {
protected:
    void KeepScreen() {
        fixture_.platform().SetScreenSize(216, 384);
        fixture_.platform().KeepScreen();
    }

    // Runs `frame`, which runs one frame; whether the kept screen drew it.
    bool Checked(const std::function<void()>& frame) {
        const std::filesystem::path shot = temp_.path() / "frame.png";
        engine::HeadlessPlatform& platform = fixture_.platform();
        platform.RequestScreenshot(shot);
        const int before = platform.framesDrawn();
        frame();
        const std::optional<engine::Image> full = rendertest::DecodedPng(shot);
        const std::optional<engine::Image> shown = platform.ScreenPixels();
        EXPECT_TRUE(full && shown && full->pixels == shown->pixels)
            << "the screen is stale in frame " << engine::Time::frameCount();
        return platform.framesDrawn() > before;
    }
    bool CheckedFrame() {
        return Checked([this] { Frame(); });
    }
    bool CheckedTouch(engine::TouchPhase phase, engine::Vector2 world) {
        return Checked([&] { Touch(phase, world); });
    }

    // Frames until a sixth of a second in a row draws nothing: the game waits for the player.
    bool Settle() {
        for (int frame = 0, quiet = 0; frame < kSettleLimit; ++frame) {
            quiet = CheckedFrame() ? 0 : quiet + 1;
            if (quiet == 10) return true;
        }
        return false;
    }

    testsupport::TempDir temp_{"drawn-frames"};
};

// By column x, then row y: 1s on (0, 2)-(1, 2) and 2s on (3, 2)-(4, 2), with the free (2, 2) between.
const PlayerControlFixture::Levels kTwoPairs = {
    {1, 0, 1, 0, 2}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 2, 3, 0}, {2, 0, 2, 0, 0},
};

// With the piece waiting nothing is drawn; a finger, a chain's praise and a panel opening are drawn in
// the frames they change the screen in, and the open panel at rest draws nothing again.
TEST_F(DrawnFramesTest, TheWaitingGameDrawsNothingAndEveryChangeIsDrawnInItsFrame) {
    StartNewGame();
    Arrange(kTwoPairs, {1});
    KeepScreen();
    ASSERT_TRUE(Settle()) << "the waiting game keeps drawing";

    const engine::Vector2 piece = holderPosition();
    const int before = fixture_.platform().framesDrawn();
    CheckedTouch(engine::TouchPhase::Began, piece);
    for (float up = 0.25f; up <= 1; up += 0.25f)
        CheckedTouch(engine::TouchPhase::Moved, piece + engine::Vector2(0, up));
    EXPECT_GT(fixture_.platform().framesDrawn(), before) << "the carried piece follows the finger";
    CheckedTouch(engine::TouchPhase::Ended, piece + engine::Vector2(0, 1));
    ASSERT_TRUE(Settle());

    Drop(2, 2);
    bool praiseDrawn = false;
    for (int frame = 0; frame < kSettleLimit && !praiseDrawn; ++frame) {
        const bool drawn = CheckedFrame();
        praiseDrawn = DumpPraise()["visible"] == true;
        if (praiseDrawn) {
            EXPECT_TRUE(drawn) << "the praise shows in the frame it comes up in";
        }
    }
    EXPECT_TRUE(praiseDrawn);
    ASSERT_TRUE(Settle());

    const auto& button = *fixture_.Find("SettingBtn")->GetComponent<engine::RectTransform>();
    const engine::Vector2 at = button.ScreenCenter();
    Checked([&] { runner().Touch(engine::TouchPhase::Began, at); });
    EXPECT_TRUE(Checked([&] { runner().Touch(engine::TouchPhase::Ended, at); })) << "the panel opens at once";
    EXPECT_EQ(fixture_.Dump()["presentation"]["settingsOpen"], true);
    EXPECT_TRUE(Settle()) << "the open panel keeps drawing";
}

}  // namespace
}  // namespace dice::testing
