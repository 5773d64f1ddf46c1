#pragma once

#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Platform.h"
#include "engine/state/EngineScope.h"

namespace testsupport {

// A platform with a fixed 1/60 s step that feeds one queued set of touches per frame. Engine tests use
// it to run real frames without SDL.
class StepPlatform : public engine::Platform {
public:
    double step = 1.0 / 60.0;
    std::vector<std::vector<engine::Touch>> touchFrames;
    int rendered = 0;
    // What each frame's Rest was told.
    std::vector<double> rests;

    void Rest(double seconds) override { rests.push_back(seconds); }
    void PollEvents() override {
        if (touchFrames.empty()) {
            engine::Input::Clear();
            return;
        }
        engine::Input::SetTouches(touchFrames.front());
        touchFrames.erase(touchFrames.begin());
    }
    double FrameSeconds() override { return step; }
    void Render(engine::Scene&) override { ++rendered; }
};

// A scene, a step platform and a frame loop on an engine state of their own, so every test starts at
// frame 0 with no touches down and an empty log capture. The state comes first: it outlives the scene.
struct SceneFixture {
    engine::EngineScope engine;
    engine::Scene scene;
    StepPlatform platform;
    engine::FrameLoop loop{scene, platform};

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Frame();
    }
};

}  // namespace testsupport
