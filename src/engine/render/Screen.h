#pragma once

#include "engine/state/EngineState.h"

namespace engine {

// Size of the drawable area in pixels, as the platform last reported it.
class Screen {
public:
    static int width() { return size().width; }
    static int height() { return size().height; }
    static float aspect() {
        const EngineState::ScreenSize& s = size();
        return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
    }
    static void SetSize(int width, int height) {
        size().width = width > 0 ? width : 1;
        size().height = height > 0 ? height : 1;
    }

private:
    static EngineState::ScreenSize& size() { return EngineState::current().screen; }
};

}  // namespace engine
