/*
 * Turns 32-bit draws from the current engine state's generator into integers and reals; InitState
 * restarts the sequence those draws advance.
 */
#include "engine/random/Random.h"

#include <limits>

namespace engine {

void Random::InitState(std::uint32_t seed) { generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns before drawing, so it leaves the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: unbiased, and usually a single draw.
    std::mt19937& draw = generator();
    std::uint64_t product = std::uint64_t{draw()} * span;
    if (static_cast<std::uint32_t>(product) < span) {
        // This is 2^32 mod span: for span 6 it is 4, so products whose low half is 0 to 3 are
        // redrawn, leaving each result equally many draws.
        const std::uint32_t threshold = (0u - span) % span;
        while (static_cast<std::uint32_t>(product) < threshold) product = std::uint64_t{draw()} * span;
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float min, float max) {
    return MapToRange(static_cast<std::uint32_t>(generator()()), min, max);
}

float Random::value() { return Range(0.0f, 1.0f); }

float Random::MapToRange(std::uint32_t bits, float min, float max) {
    const double unit = bits / static_cast<double>(std::numeric_limits<std::uint32_t>::max());
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

}  // namespace engine
