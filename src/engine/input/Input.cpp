/*
 * Stores and serves the frame's touches in the current EngineState.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

Touch Input::GetTouch(int index) {
    const EngineState::Touches& current = touches();
    if (index < 0 || index >= current.count) return {};
    return current.list[static_cast<size_t>(index)];
}

void Input::SetTouches(std::span<const Touch> touches) {
    EngineState::Touches& current = Input::touches();
    // Slots from count on keep older touches, which GetTouch never returns because it checks
    // against count.
    current.count = static_cast<int>(std::min<size_t>(touches.size(), kMaxTouches));
    std::copy_n(touches.begin(), current.count, current.list.begin());
}

}  // namespace engine
