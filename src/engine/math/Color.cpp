/*
 * Blends colours channel by channel and parses hex colour text, turning each pair of digits into
 * one float channel; one bad pair rejects the whole text.
 */
#include "engine/math/Color.h"

#include <charconv>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

std::optional<float> Channel(std::string_view twoDigits) {
    unsigned value = 0;
    const char* end = twoDigits.data() + twoDigits.size();
    const auto result = std::from_chars(twoDigits.data(), end, value, 16);
    // Parsing stops at the first character that is not a hex digit, so the end check is what
    // rejects a half-valid pair such as "1G".
    if (result.ec != std::errc{} || result.ptr != end) return std::nullopt;
    return static_cast<float>(value) / 255.0f;
}

}  // namespace

Color Color::Lerp(const Color& from, const Color& to, float t) {
    return {Mathf::Lerp(from.r, to.r, t), Mathf::Lerp(from.g, to.g, t), Mathf::Lerp(from.b, to.b, t),
            Mathf::Lerp(from.a, to.a, t)};
}

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    const std::string_view digits = text.substr(1);
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    // Alpha stays 1 when only six digits follow: "#FF0000" gives (1, 0, 0, 1).
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * 2 < digits.size(); ++i) {
        const std::optional<float> channel = Channel(digits.substr(i * 2, 2));
        if (!channel) return std::nullopt;
        channels[i] = *channel;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace engine
