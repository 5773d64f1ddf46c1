#pragma once

#include <cstdint>

#include "engine/state/EngineState.h"

namespace engine {

// The engine's clock. Scaled frame time follows the global time scale (0 while an advertisement is
// open); real time always runs.
class Time {
public:
    static constexpr float kMaximumDeltaTime = 0.333f;

    static float deltaTime() { return clock().deltaTime; }
    static float unscaledDeltaTime() { return clock().unscaledDeltaTime; }
    static double time() { return clock().time; }
    static double realtimeSinceStartup() { return clock().realtime; }
    static uint64_t frameCount() { return clock().frameCount; }

    static float timeScale() { return clock().timeScale; }
    static void setTimeScale(float scale) { clock().timeScale = scale < 0 ? 0 : scale; }
    static int targetFrameRate() { return clock().targetFrameRate; }
    static void setTargetFrameRate(int fps) { clock().targetFrameRate = fps; }

    // Called by the frame loop once per frame with the real time the last frame took.
    static void BeginFrame(double realSeconds);

private:
    static EngineState::Clock& clock() { return EngineState::current().clock; }
};

}  // namespace engine
