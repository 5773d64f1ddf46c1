#include "tools/RunnerSteps.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "piece/PlayerControl.h"
#include "scene/GameDump.h"
#include "tools/AdSteps.h"

namespace dice {
namespace {

using engine::StepResult;
using engine::TouchPhase;
using engine::Vector2;

bool IsWorldPoint(const nlohmann::ordered_json& value) {
    return value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number();
}

// One touch at a world point. The camera is looked up for every touch: each touch runs a frame, and a
// frame may reload the scene and free the camera the step started with.
bool TouchAt(engine::HeadlessRunner& runner, TouchPhase phase, Vector2 world) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    runner.Touch(phase, camera->WorldToScreenPoint(engine::Vector3(world)).xy());
    return true;
}

}  // namespace

void RunnerSteps::Register(engine::HeadlessRunner& runner) {
    runner.AddStep("drop", [&runner](const nlohmann::ordered_json& step) {
        const nlohmann::ordered_json& target = step["drop"];
        if (!IsWorldPoint(target)) return StepResult::Malformed("\"drop\" needs a world point [x, y]");
        return Drop(runner, {target[0].get<float>(), target[1].get<float>()});
    });
    runner.AddStep("rotate", [&runner](const nlohmann::ordered_json& step) {
        if (step["rotate"] != true) return StepResult::Malformed("\"rotate\" takes true");
        return Rotate(runner);
    });
}

StepResult RunnerSteps::Drop(engine::HeadlessRunner& runner, Vector2 worldTarget) {
    if (!PlayerControl::instance || !engine::Camera::main())
        return StepResult::Failed("\"drop\" needs the holder and a camera");
    const Vector2 start = PlayerControl::instance->transform().position().xy();
    // The piece's centre is what must reach the target; the finger may carry it off-centre.
    const Vector2 fingerTarget = worldTarget - PlayerControl::CarryOffset();
    const Vector2 path = fingerTarget - start;
    const float distance = path.magnitude();
    const Vector2 lift =
        distance > 0 ? start + path * (std::min(kLiftStepDistance, distance) / distance) : start;

    bool touched = TouchAt(runner, TouchPhase::Began, start);
    for (int i = 0; touched && i < kDropMoveFrames; ++i) {
        const float share = static_cast<float>(i) / static_cast<float>(kDropMoveFrames - 1);
        const Vector2 finger =
            i + 1 == kDropMoveFrames ? fingerTarget : Vector2::Lerp(lift, fingerTarget, share);
        touched = TouchAt(runner, TouchPhase::Moved, finger);
    }
    if (!touched || !TouchAt(runner, TouchPhase::Ended, fingerTarget))
        return StepResult::Failed("\"drop\" lost the camera before the finger lifted");
    // A drop that took hands the dice to the tiles at once; one that did not goes back to the holder. A
    // script may mean that, so the run goes on, but it is said.
    if (PlayerControl::instance && PlayerControl::instance->transform().childCount() > 0) {
        engine::Log::Warning("\"drop\" at " + engine::Mathf::PositionText(worldTarget.x, worldTarget.y) +
                             " did not land: the piece goes back to the holder");
    }
    return StepResult::Ok();
}

StepResult RunnerSteps::Rotate(engine::HeadlessRunner& runner) {
    if (!PlayerControl::instance || !engine::Camera::main())
        return StepResult::Failed("\"rotate\" needs the holder and a camera");
    const Vector2 centre = PlayerControl::instance->transform().position().xy();
    if (!TouchAt(runner, TouchPhase::Began, centre) || !TouchAt(runner, TouchPhase::Ended, centre))
        return StepResult::Failed("\"rotate\" lost the camera before the finger lifted");
    return StepResult::Ok();
}

void RegisterGameRunner(engine::HeadlessRunner& runner) {
    RunnerSteps::Register(runner);
    AdSteps::Register(runner);
    RegisterGameDump(runner.state());
}

}  // namespace dice
