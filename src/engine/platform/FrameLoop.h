#pragma once

#include "engine/core/Scene.h"

namespace engine {

class Platform;

// Runs one frame of the scene on a platform, in the engine's fixed phase order.
class FrameLoop {
public:
    FrameLoop(Scene& scene, Platform& platform) : scene_(scene), platform_(platform) {}

    void Frame();

private:
    Scene& scene_;
    Platform& platform_;
};

}  // namespace engine
