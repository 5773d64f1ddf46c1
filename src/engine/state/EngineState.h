#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/state/LogEntry.h"
#include "engine/state/Touch.h"

namespace engine {

class OverlayDrawer;

// Everything the engine's static facades remember between calls (Time, Input, Screen, Random, Log, the
// end-of-frame count of the routines, the scene renderer's overlay), owned by one object so that a test
// starts from a fresh one (EngineScope) instead of resetting each facade by hand. The facades read the
// current object through a single pointer; until a scope installs another, that is the process-wide
// default, which is ready before any code of the program's own static initialisation can reach it.
struct EngineState {
    static constexpr int kMaxTouches = 10;

    struct Clock {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        double time = 0;
        double realtime = 0;
        uint64_t frameCount = 0;
        float timeScale = 1;
        int targetFrameRate = 60;
    };
    struct Touches {
        std::array<Touch, kMaxTouches> list{};
        int count = 0;
    };
    struct ScreenSize {
        int width = 1080;
        int height = 1920;
    };
    struct LogCapture {
        std::vector<LogEntry> entries;
        bool consoleEnabled = true;
    };

    Clock clock;
    Touches touches;
    ScreenSize screen;
    // Fixed until the app seeds it (from the clock, or from --seed), so tests start alike.
    std::mt19937 random{1};
    // Counts end-of-frame passes; the routine scheduler advances it as each pass begins.
    uint64_t endOfFramePasses = 0;
    // What draws above the world (the UI); it unregisters itself before it goes away.
    OverlayDrawer* overlay = nullptr;
    LogCapture log;

    static EngineState& current() { return *current_; }

private:
    friend class EngineScope;

    static EngineState processDefault_;
    static EngineState* current_;
};

// Inline variables are initialised before anything defined after them in each file that includes this
// header, so the default is built before any static initialiser that could log or draw a random number.
inline EngineState EngineState::processDefault_;
inline EngineState* EngineState::current_ = &EngineState::processDefault_;

}  // namespace engine
