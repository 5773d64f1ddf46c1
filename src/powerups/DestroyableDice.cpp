#include "powerups/DestroyableDice.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/GameController.h"
#include "input/TouchManager.h"

namespace dice {

void DestroyableDice::OnEnable() {
    TouchManager::OnTouchUp.Subscribe(this, "OnTouchUp", [this](engine::Touch t) { OnTouchUp(t); });
}

void DestroyableDice::OnDisable() { TouchManager::OnTouchUp.Unsubscribe(this, "OnTouchUp"); }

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
