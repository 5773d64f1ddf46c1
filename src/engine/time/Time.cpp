/*
 * Advances the shared clock by one frame; at time scale 1, a 2 s stall adds 2 s of real time but
 * 0.333 s of scaled time.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double realSeconds) {
    EngineState::Clock& c = clock();
    realSeconds = std::max(0.0, realSeconds);
    ++c.frameCount;
    c.realtime += realSeconds;
    c.unscaledDeltaTime = static_cast<float>(realSeconds);
    c.deltaTime = std::min(c.unscaledDeltaTime * c.timeScale, kMaximumDeltaTime);
    c.time += c.deltaTime;
}

}  // namespace engine
