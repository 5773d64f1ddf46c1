#pragma once

#include <cstdint>
#include <random>

#include "engine/state/EngineState.h"

namespace engine {

// The game's one random generator. Results depend only on the seed, never on the standard library:
// mt19937's output is fully specified and the mapping to ranges is done here, so a seed replays the
// same game on desktop and on the web.
class Random {
public:
    static void InitState(std::uint32_t seed);
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    static float value();

    // How one 32-bit draw becomes a real: 0 gives min, the largest draw gives max.
    static float MapToRange(std::uint32_t bits, float min, float max);

private:
    static std::mt19937& generator() { return EngineState::current().random; }
};

}  // namespace engine
