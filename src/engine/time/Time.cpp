/*
 * Advances the shared clocks once per frame, counting a negative duration as zero so that they
 * never run backwards.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    ++frameCount_;
    realtime_ += realSeconds;
    unscaledDeltaTime_ = static_cast<float>(realSeconds);
    // The cap applies after scaling: a 0.5 s frame at scale 1 gives 0.333, while the unscaled
    // delta stays 0.5.
    deltaTime_ = std::min(unscaledDeltaTime_ * timeScale_, kMaximumDeltaTime);
    time_ += deltaTime_;
}

void Time::Reset() {
    deltaTime_ = 0;
    unscaledDeltaTime_ = 0;
    time_ = 0;
    realtime_ = 0;
    frameCount_ = 0;
    timeScale_ = 1;
    targetFrameRate_ = 60;
}

}  // namespace engine
