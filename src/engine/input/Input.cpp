/*
 * Copies each frame's touches into a fixed array, where slots from count_ on may hold stale
 * touches that GetTouch refuses.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= count_) return {};
    return touches_[static_cast<size_t>(index)];
}

void Input::SetTouches(std::span<const Touch> touches) {
    count_ = static_cast<int>(std::min<size_t>(touches.size(), kMaxTouches));
    std::copy_n(touches.begin(), count_, touches_.begin());
}

}  // namespace engine
