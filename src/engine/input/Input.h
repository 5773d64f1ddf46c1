#pragma once

#include <span>

#include "engine/state/EngineState.h"

namespace engine {

// The touches of the current frame, as the platform reported them.
class Input {
public:
    static constexpr int kMaxTouches = EngineState::kMaxTouches;

    static int touchCount() { return touches().count; }
    // Index 0 to touchCount() - 1; anything else gives a default touch.
    static Touch GetTouch(int index);

    // Platform side: replaces the touches of this frame (extra ones beyond kMaxTouches are dropped).
    static void SetTouches(std::span<const Touch> touches);
    static void Clear() { touches().count = 0; }

private:
    static EngineState::Touches& touches() { return EngineState::current().touches; }
};

}  // namespace engine
