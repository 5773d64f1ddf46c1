/*
 * Registers two scripted steps with the headless runner, "drop" and "rotate", and plays them as
 * touches on the piece holder instead of calling PlayerControl directly. Each step checks its JSON
 * first, then the holder and the camera, and only then sends touches, so a refused step leaves no
 * touch half done. Praise sends nothing; it reads the combo label as JSON.
 */
#include "input/RunnerSteps.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "input/PlayerControl.h"

namespace dice {
namespace {

using engine::StepResult;
using engine::TouchPhase;
using engine::Vector2;

// The array and size tests come first so that indexing elements 0 and 1 is valid; [1, 2] passes,
// while [1] and [1, "2"] do not.
bool IsWorldPoint(const nlohmann::ordered_json& value) {
    return value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number();
}

Vector2 ToScreen(const engine::Camera& camera, Vector2 world) {
    return camera.WorldToScreenPoint(engine::Vector3(world)).xy();
}

}  // namespace

void RunnerSteps::Register(engine::HeadlessRunner& runner) {
    runner.AddStep("drop", [&runner](const nlohmann::ordered_json& step) {
        const nlohmann::ordered_json& target = step["drop"];
        if (!IsWorldPoint(target)) return StepResult::Malformed("\"drop\" needs a world point [x, y]");
        return Drop(runner, {target[0].get<float>(), target[1].get<float>()});
    });
    // Only the JSON value true is accepted: nlohmann never equates a number or a string with a
    // boolean, so 1 and "true" are malformed.
    runner.AddStep("rotate", [&runner](const nlohmann::ordered_json& step) {
        if (step["rotate"] != true) return StepResult::Malformed("\"rotate\" takes true");
        return Rotate(runner);
    });
}

// Ok means that the touches were sent, not that the piece landed. worldTarget is the finger's last
// point.
StepResult RunnerSteps::Drop(engine::HeadlessRunner& runner, Vector2 worldTarget) {
    const engine::Camera* camera = engine::Camera::main();
    if (!PlayerControl::instance || !camera)
        return StepResult::Failed("\"drop\" needs the holder and a camera");
    const Vector2 start = PlayerControl::instance->transform().position().xy();
    const Vector2 path = worldTarget - start;
    const float distance = path.magnitude();
    // The first move goes a fixed step along the path, cut to the whole path when that is shorter,
    // so it never overshoots the target. A zero distance is kept out of the division.
    const Vector2 lift =
        distance > 0 ? start + path * (std::min(kLiftStepDistance, distance) / distance) : start;

    runner.Touch(TouchPhase::Began, ToScreen(*camera, start));
    for (int i = 0; i < kDropMoveFrames; ++i) {
        // The share runs from 0 at the lift point to 1 on the last frame.
        const float share = static_cast<float>(i) / static_cast<float>(kDropMoveFrames - 1);
        // The last frame takes worldTarget itself, which avoids rounding in Lerp and ignores the
        // share, a 0/0 if there is just one frame.
        const Vector2 finger =
            i + 1 == kDropMoveFrames ? worldTarget : Vector2::Lerp(lift, worldTarget, share);
        runner.Touch(TouchPhase::Moved, ToScreen(*camera, finger));
    }
    runner.Touch(TouchPhase::Ended, ToScreen(*camera, worldTarget));
    return StepResult::Ok();
}

StepResult RunnerSteps::Rotate(engine::HeadlessRunner& runner) {
    const engine::Camera* camera = engine::Camera::main();
    if (!PlayerControl::instance || !camera)
        return StepResult::Failed("\"rotate\" needs the holder and a camera");
    // Both touches use the same point with no move between them, so the finger travels 0, within
    // kLiftDistance, and the gesture stays a tap.
    const Vector2 centre = ToScreen(*camera, PlayerControl::instance->transform().position().xy());
    runner.Touch(TouchPhase::Began, centre);
    runner.Touch(TouchPhase::Ended, centre);
    return StepResult::Ok();
}

// Gives JSON null without a controller or label. "points" alone is null when the label has no
// first child or that child has no Text, and the texts are reported even while the label is
// hidden.
nlohmann::ordered_json RunnerSteps::Praise() {
    const GameController* game = GameController::instance.get();
    const engine::Text* label = game ? game->comboScoreTxt.get() : nullptr;
    if (!label) return nullptr;
    const engine::Transform* pointsChild = label->transform().GetChild(0);
    const engine::Text* points =
        pointsChild ? pointsChild->gameObject().GetComponent<engine::Text>() : nullptr;
    return {{"text", label->text},
            {"points", points ? nlohmann::ordered_json(points->text) : nlohmann::ordered_json(nullptr)},
            {"visible", label->gameObject().activeInHierarchy()}};
}

}  // namespace dice
