/*
 * Drives the frame loop on the headless platform, where time advances by a set step instead of a
 * real clock. The tests queue input or requests on the platform, run a number of frames, and then
 * look at the clock, the touches a component saw, the screen size, a screenshot file or the order
 * of idle work. Since every frame is run by hand, the results can be given exactly per frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/IdleWork.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Screen.h"
#include "engine/state/EngineScope.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Records the touches each update sees.
class TouchProbe : public Component {
public:
    std::vector<std::vector<Touch>> frames;

protected:
    // Adds an entry even when there are no touches, so that an index into frames is the number of
    // the frame since the probe was added.
    void Update() override {
        std::vector<Touch> touches;
        for (int i = 0; i < Input::touchCount(); ++i) touches.push_back(Input::GetTouch(i));
        frames.push_back(touches);
    }
};

class HeadlessPlatformTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Frame();
    }

    // Members are built in this order and destroyed in reverse: the loop takes the scene and the
    // platform, so it must come after both.
    EngineScope engine;
    Scene scene;
    HeadlessPlatform platform;
    FrameLoop loop{scene, platform};
};

TEST_F(HeadlessPlatformTest, TheFixedStepDrivesTheClock) {
    struct Case {
        double step;
        int frames;
        double seconds;
    };
    const Case cases[] = {{HeadlessPlatform::kDefaultStep, 60, 1.0}, {0.1, 10, 1.0}, {0.25, 6, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Gives each case a clock that starts at zero, while the scene, platform and loop carry
        // on. Without it the second case would count 70 frames instead of 10.
        const EngineScope freshClock;
        platform.SetStep(c.step);
        Frames(c.frames);
        EXPECT_EQ(Time::frameCount(), static_cast<uint64_t>(c.frames));
        EXPECT_FLOAT_EQ(Time::deltaTime(), static_cast<float>(c.step));
        EXPECT_NEAR(Time::realtimeSinceStartup(), c.seconds, 1e-9);
        // Scaled time adds up the frame times as floats.
        EXPECT_NEAR(Time::time(), c.seconds, 1e-6);
    }
    // A step of zero or less is ignored, so the 0.25 of the last case stays.
    platform.SetStep(0);
    platform.SetStep(-1);
    EXPECT_EQ(platform.step(), 0.25);
}

TEST_F(HeadlessPlatformTest, AQueuedTouchLastsExactlyOneFrame) {
    auto* probe = scene.CreateObject("probe")->AddComponent<TouchProbe>();
    Frames(1);
    // Both touches are queued between the first and second frame, so they show up together at
    // index 1 and are gone at index 2.
    platform.QueueTouch({0, {10, 20}, {}, TouchPhase::Began});
    platform.QueueTouch({1, {30, 40}, {}, TouchPhase::Began});
    Frames(2);
    ASSERT_EQ(probe->frames.size(), 3u);
    EXPECT_TRUE(probe->frames[0].empty());
    ASSERT_EQ(probe->frames[1].size(), 2u);
    EXPECT_EQ(probe->frames[1][0].position, (Vector2{10, 20}));
    EXPECT_EQ(probe->frames[1][1].fingerId, 1);
    EXPECT_TRUE(probe->frames[2].empty());
}

TEST_F(HeadlessPlatformTest, SetsTheScreenSize) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    platform.SetScreenSize(720, 1280);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
}

TEST_F(HeadlessPlatformTest, RendersOnlyTheFrameAScreenshotWasRequestedFor) {
    platform.SetScreenSize(90, 160);
    const auto file = std::filesystem::path(::testing::TempDir()) / "headless_platform_frame.png";
    // A file left by an earlier run would make the first check fail.
    std::filesystem::remove(file);
    Frames(1);
    EXPECT_FALSE(std::filesystem::exists(file));
    platform.RequestScreenshot(file);
    Frames(1);
    ASSERT_TRUE(std::filesystem::exists(file));
    // With the file removed, it could only come back if the request outlived its frame.
    std::filesystem::remove(file);
    Frames(1);
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Spare-time work leaves the first frame alone, then gets a slice after every frame, each job in the
// order it was added, until it says it is done.
TEST_F(HeadlessPlatformTest, IdleWorkRunsASliceAfterEveryFrameButTheFirst) {
    std::vector<std::string> slices;
    int twice = 0;
    IdleWork::Add([&] {
        slices.push_back("twice");
        // Returning true asks for another slice: 1 < 2 after the first, then 2 < 2 ends the job.
        return ++twice < 2;
    });
    IdleWork::Add([&] {
        slices.push_back("long");
        // Two slices are on record only during this job's first run, so the extra job is added
        // once.
        if (slices.size() == 2) {
            IdleWork::Add([&] {
                slices.push_back("added");
                return false;
            });
        }
        return slices.size() < 6;
    });
    Frames(1);
    EXPECT_TRUE(slices.empty()) << "nothing delays the first frame";
    Frames(4);
    // The passes read: twice, long; then twice, long, added; then long alone, which stops at six
    // entries. A job added during a pass waits for the next one, and the fourth frame finds
    // nothing left to run.
    EXPECT_EQ(slices, (std::vector<std::string>{"twice", "long", "twice", "long", "added", "long"}));
}

}  // namespace
