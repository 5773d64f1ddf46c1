#include "engine/math/Mathf.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <version>

namespace engine {
namespace {

std::string OneDecimal(float value) {
    char buffer[64];
#ifdef __cpp_lib_to_chars
    // to_chars never consults the locale and rounds the float's exact value half to even.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    std::string text(buffer, result.ptr);
#else
    // Emscripten's libc++ has no floating-point to_chars. Its C library prints the exact value rounded
    // half to even as well, and the browser build never leaves the "C" locale.
    const int length = std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    std::string text(buffer, static_cast<size_t>(length));
#endif
    return text == "-0.0" ? "0.0" : text;
}

}  // namespace

int Mathf::RoundToInt(float value) {
    if (std::isnan(value)) return 0;
    // In double, the distance to the floor is exact, so halves are recognised exactly.
    const double v = value;
    double rounded = std::floor(v);
    const double fraction = v - rounded;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(rounded < lo ? lo : (rounded > hi ? hi : rounded));
}

bool Mathf::Approximately(float a, float b) {
    constexpr float epsilon = std::numeric_limits<float>::epsilon();
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, epsilon * 8);
}

std::string Mathf::PositionText(float x, float y) { return "(" + OneDecimal(x) + ", " + OneDecimal(y) + ")"; }

std::string Mathf::PositionText(const Vector3& position) { return PositionText(position.x, position.y); }

}  // namespace engine
