/*
 * Checks that an EngineScope gives the code inside it the engine state of a new process and
 * restores the state before it when it ends. The test changes the global facades in an outer
 * scope, looks at the starting values in an inner one, changes some there too, and then finds the
 * outer values again. An outer scope around it all keeps these changes from other tests.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/DrawList.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"
#include "engine/routine/Wait.h"
#include "engine/state/EngineScope.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

class NoOverlay : public OverlayDrawer {
public:
    void Draw(Scene&, DrawList&) override {}
};

int FirstDrawOfSeed(std::uint32_t seed) {
    // The seed and the draw stay inside this scope, so the caller's generator does not move. That
    // lets a comparison call this beside a draw of its own, in whichever order the two are
    // evaluated.
    const EngineScope scope;
    Random::InitState(seed);
    return Random::Range(0, 1 << 30);
}

// Everything a facade remembers, changed away from where a new process starts.
void Disturb(NoOverlay& overlay) {
    Time::setTimeScale(0.25f);
    // Counts as one frame, which is the frame count the outer scope must show again at the end.
    Time::BeginFrame(0.5);
    const Touch touch{3, {10, 20}, {}, TouchPhase::Moved};
    Input::SetTouches({&touch, 1});
    Screen::SetSize(720, 1280);
    Random::InitState(99);
    ++Wait::endOfFramePasses();
    SceneRenderer::SetOverlay(&overlay);
    Log::SetConsoleEnabled(false);
    Log::Warning("outer");
}

TEST(EngineScopeTest, AScopeStartsAsANewProcessAndPutsTheOneBeforeBackWhenItEnds) {
    const EngineScope outer;
    NoOverlay overlay;
    Disturb(overlay);
    {
        const EngineScope inner;
        EXPECT_EQ(Time::frameCount(), 0u);
        EXPECT_EQ(Time::time(), 0.0);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(Time::targetFrameRate(), 60);
        EXPECT_EQ(Input::touchCount(), 0);
        EXPECT_EQ(Screen::width(), 1080);
        EXPECT_EQ(Screen::height(), 1920);
        EXPECT_EQ(Wait::endOfFramePasses(), 0u);
        EXPECT_EQ(SceneRenderer::overlay(), nullptr);
        EXPECT_TRUE(Log::Captured().empty());
        // The generator of a new process: the same draws as one seeded with 1, and not the outer seed's.
        EXPECT_EQ(Random::Range(0, 1 << 30), FirstDrawOfSeed(1));

        // Changes made inside must not leak out: the outer scope still has one frame, its touch of
        // finger 3, its width of 720 and no "inner" warning.
        Time::BeginFrame(1);
        Input::Clear();
        Screen::SetSize(10, 10);
        Log::Warning("inner");
    }
    EXPECT_EQ(Time::frameCount(), 1u);
    EXPECT_EQ(Time::timeScale(), 0.25f);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Wait::endOfFramePasses(), 1u);
    EXPECT_EQ(SceneRenderer::overlay(), &overlay);
    EXPECT_EQ(Log::Count(Log::Level::Warning, "outer"), 1);
    EXPECT_EQ(Log::Count(Log::Level::Warning, "inner"), 0);
    // The outer generator was not drawn from while the inner scope ran.
    EXPECT_EQ(Random::Range(0, 1 << 30), FirstDrawOfSeed(99));
}

}  // namespace
}  // namespace engine
