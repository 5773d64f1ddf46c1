#pragma once

#include <nlohmann/json.hpp>

#include "engine/math/Vector2.h"
#include "engine/platform/headless/StepResult.h"

namespace engine {
class HeadlessRunner;
}

namespace dice {

// The game's own script steps for the headless runner. Every step plays through real
// touches of one finger, so scripts exercise the same path as a player:
//   {"drop": [x, y]}   grab the piece, drag it until the holder's centre is at world (x, y), lift there
//   {"rotate": true}   tap the piece (a pair turns a quarter clockwise)
class RunnerSteps {
public:
    // Moved frames of a drop; the first is a short one, so the finger lifts the piece before it could
    // leave the resting grab area.
    static constexpr int kDropMoveFrames = 6;
    static constexpr float kLiftStepDistance = 0.5f;

    static void Register(engine::HeadlessRunner& runner);

    static engine::StepResult Drop(engine::HeadlessRunner& runner, engine::Vector2 worldTarget);
    static engine::StepResult Rotate(engine::HeadlessRunner& runner);
};

// What the game adds to the headless runner: the steps above and the game's dump sections
// (RegisterGameDump).
void RegisterGameRunner(engine::HeadlessRunner& runner);

}  // namespace dice
