#pragma once

#include <array>
#include <span>

#include "engine/input/Touch.h"

namespace engine {

// The touches of the current frame, as the platform reported them.
class Input {
public:
    static constexpr int kMaxTouches = 10;

    static int touchCount() { return count_; }
    // Index 0 to touchCount() - 1; anything else gives a default touch.
    static Touch GetTouch(int index);

    // Platform side: replaces the touches of this frame (extra ones beyond kMaxTouches are dropped).
    static void SetTouches(std::span<const Touch> touches);
    static void Clear() { count_ = 0; }

private:
    static inline std::array<Touch, kMaxTouches> touches_{};
    static inline int count_ = 0;
};

}  // namespace engine
