#include "powerups/DestroyableDice.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/routine/Tween.h"
#include "engine/ui/EventSystem.h"
#include "game/GameController.h"
#include "input/TouchManager.h"

namespace dice {
namespace {

// One swell and settle of a pickable die: slow enough to read as a glow, not a shake.
constexpr float kPulseBeat = 0.8f;
constexpr float kPulseSwell = 0.1f;
constexpr const char* kPulse = "Pulse";

}  // namespace

void DestroyableDice::OnEnable() {
    TouchManager::OnTouchUp.Subscribe(this, "OnTouchUp", [this](engine::Touch t) { OnTouchUp(t); });
    restScale_ = transform().localScale();
    StartRoutine(kPulse, Pulse());
}

void DestroyableDice::OnDisable() {
    TouchManager::OnTouchUp.Unsubscribe(this, "OnTouchUp");
    StopRoutine(kPulse);
    transform().setLocalScale(restScale_);
}

engine::Routine DestroyableDice::Pulse() {
    for (;;) {
        for (engine::Tween beat(kPulseBeat); beat.Next();) {
            const float wave =
                0.5f * (1 - std::cos(2 * std::numbers::pi_v<float> * beat.ShareOf(kPulseBeat)));
            transform().setLocalScale(restScale_ * (1 + kPulseSwell * wave));
            co_await engine::Tween::Tick();
        }
    }
}

void DestroyableDice::OnTouchUp(engine::Touch eventData) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || !GameController::instance) return;
    // A press that began on a button or panel is theirs: tapping Settings, or closing it, picks nothing.
    if (engine::EventSystem* ui = engine::EventSystem::current(); ui && ui->IsPointerOverUI()) return;
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Vector3(eventData.position, 0));
    const engine::CircleCollider2D* hit = engine::Physics2D::OverlapPoint(world.xy());
    if (!hit || hit != gameObject().GetComponent<engine::CircleCollider2D>()) return;
    StartRoutine(GameController::instance->DestroyDie(&gameObject(), *this));
}

}  // namespace dice
