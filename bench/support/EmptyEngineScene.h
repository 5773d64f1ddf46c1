#pragma once

#include "../tests/support/StepPlatform.h"

namespace benchsupport {

// The engine with next to no game on it: 200 scene objects (a third of them updating) and 50 running
// routines of every wait kind, warmed up for two seconds of frames. Its frame is the yardstick the
// game's frames are read against.
class EmptyEngineScene {
public:
    EmptyEngineScene();

    void Frame() { fixture_.loop.Frame(); }

private:
    testsupport::SceneFixture fixture_;
};

}  // namespace benchsupport
