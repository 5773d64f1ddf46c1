#pragma once

#include "engine/state/EngineState.h"

namespace engine {

// Installs a fresh EngineState for its lifetime and puts back the one before when it ends: a test, or
// a game that stands for a new process, holds one before anything else it makes, so the clock starts at
// frame 0, no touches are down and the log capture is empty. Scopes nest and end in reverse order.
class EngineScope {
public:
    EngineScope();
    ~EngineScope();
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

    EngineState& state() { return state_; }

private:
    EngineState state_;
    EngineState* previous_;
};

}  // namespace engine
