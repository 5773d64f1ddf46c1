#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/log/Log.h"

namespace dice::fuzz {

// The input as text; the readers take any bytes.
inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A broken promise of a reader is a finding like a crash: libFuzzer keeps the input that caused it.
inline void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// Error lines are expected by the thousand; kept, they would grow without end and flood the output.
inline void QuietLog() {
    engine::Log::SetConsoleEnabled(false);
    engine::Log::ClearCapture();
}

}  // namespace dice::fuzz
