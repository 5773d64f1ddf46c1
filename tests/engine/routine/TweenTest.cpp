#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/routine/Tween.h"
#include "engine/state/EngineScope.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Frame times a phone can show: a steady 60 Hz, a jittery one, a long stall capped by the clock, and a
// game paused half way (time scale 0).
const std::vector<std::vector<double>> kFrameTimes = {
    std::vector<double>(40, 1.0 / 60),
    {0.007, 0.021, 0.013, 0.0166, 0.05, 0.002, 0.03, 0.011, 0.019, 0.025, 0.008, 0.04},
    {0.5, 0.016, 0.016},
};

// The per-step factors of the loops the tween replaced: `timer += dt; factor; wait one tick`, checked
// before each step (while) or after it (do ... while).
using Factor = std::function<float(float timer, float dt)>;

std::vector<float> HandWritten(const std::vector<double>& frames, float duration, bool checkAfter,
                               const Factor& factor) {
    std::vector<float> steps;
    float timer = 0;
    bool stepped = false;
    for (const double frame : frames) {
        Time::BeginFrame(frame);
        if ((!checkAfter || stepped) && !(timer < duration)) break;
        const float dt = Time::deltaTime();
        timer += dt;
        stepped = true;
        steps.push_back(factor(timer, dt));
    }
    return steps;
}

std::vector<float> Tweened(const std::vector<double>& frames, Tween tween) {
    std::vector<float> steps;
    for (const double frame : frames) {
        Time::BeginFrame(frame);
        if (!tween.Next()) break;
        steps.push_back(tween.factor());
    }
    return steps;
}

struct Case {
    const char* loop;
    float duration;
    Tween::Ease ease;
    bool checkAfter;
    Factor factor;
};

TEST(TweenTest, EveryStepEqualsTheHandWrittenLoopItReplaced) {
    const Case cases[] = {
        {"end-game panel: Clamp01(timer)", 1.0f, Tween::Ease::Progress(), false,
         [](float timer, float) { return Mathf::Clamp01(timer); }},
        {"praise: Clamp01(timer * 2)", 0.5f, Tween::Ease::Progress(), false,
         [](float timer, float) { return Mathf::Clamp01(timer * 2); }},
        {"count-up: timer / 0.2 (the lerp clamps)", 0.2f, Tween::Ease::Progress(), false,
         [](float timer, float) { return Mathf::Clamp01(timer / 0.2f); }},
        {"notice: do ... while, timer / 0.2", 0.2f, Tween::Ease::Progress(), true,
         [](float timer, float) { return Mathf::Clamp01(timer / 0.2f); }},
        {"fly-in: Clamp01(dt * 15)", 0.15f, Tween::Ease::Rate(15), false,
         [](float, float dt) { return Mathf::Clamp01(dt * 15); }},
        {"settle: do ... while, 0.2 a step", 0.1f, Tween::Ease::Share(0.2f), true,
         [](float, float) { return 0.2f; }},
        {"pop: do ... while, 0.3 a step", 0.08f, Tween::Ease::Share(0.3f), true,
         [](float, float) { return 0.3f; }},
    };
    for (const float scale : {1.0f, 0.5f}) {
        for (const Case& c : cases) {
            for (const auto& frames : kFrameTimes) {
                SCOPED_TRACE(c.loop);
                SCOPED_TRACE(scale);
                // Each loop runs on a clock of its own, from frame 0.
                std::vector<float> expected;
                {
                    const EngineScope clock;
                    Time::setTimeScale(scale);
                    expected = HandWritten(frames, c.duration, c.checkAfter, c.factor);
                }
                const EngineScope clock;
                Time::setTimeScale(scale);
                const auto check = c.checkAfter ? Tween::Check::AfterEachStep : Tween::Check::BeforeEachStep;
                // Exact: the dumps and the saves must not move by a float step.
                EXPECT_EQ(Tweened(frames, Tween(c.duration, c.ease, check)), expected);
            }
        }
    }
}

TEST(TweenTest, AFinishedTweenMakesNoStepUnlessItChecksAfterEachStep) {
    const EngineScope clock;
    Time::BeginFrame(1.0 / 60);
    Tween before(0.1f, Tween::Ease::Progress(), Tween::Check::BeforeEachStep, 0.1f);
    EXPECT_FALSE(before.Next());
    Tween after(0.1f, Tween::Ease::Progress(), Tween::Check::AfterEachStep, 0.1f);
    EXPECT_TRUE(after.Next());
    EXPECT_FALSE(after.Next());
    // A tween carried on from an earlier one keeps counting from where that one stopped.
    EXPECT_FLOAT_EQ(after.elapsed(), 0.1f + 1.0f / 60);
}

TEST(TweenTest, WhilePausedTheStepsMakeNoProgress) {
    const EngineScope clock;
    Time::setTimeScale(0);
    Tween open(0.2f);
    for (int frame = 0; frame < 100; ++frame) {
        Time::BeginFrame(1.0 / 60);
        ASSERT_TRUE(open.Next());
        EXPECT_EQ(open.factor(), 0.0f);
    }
}

}  // namespace
}  // namespace engine
