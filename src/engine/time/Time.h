#pragma once

#include <cstdint>

namespace engine {

// The engine's clock. Scaled frame time follows the global time scale (0 while an advertisement is
// open); real time always runs.
class Time {
public:
    static constexpr float kMaximumDeltaTime = 0.333f;

    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static double time() { return time_; }
    static double realtimeSinceStartup() { return realtime_; }
    static uint64_t frameCount() { return frameCount_; }

    static float timeScale() { return timeScale_; }
    static void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Called by the frame loop once per frame with the real time the last frame took.
    static void BeginFrame(double realSeconds);
    static void Reset();

private:
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline double time_ = 0;
    static inline double realtime_ = 0;
    static inline uint64_t frameCount_ = 0;
    static inline float timeScale_ = 1;
    static inline int targetFrameRate_ = 60;
};

}  // namespace engine
