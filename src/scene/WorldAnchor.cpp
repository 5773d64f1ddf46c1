/*
 * Projects a world point through the main camera and moves the object's rectangle there, leaving
 * it in place when either is absent.
 */
#include "scene/WorldAnchor.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace dice {

void WorldAnchor::Follow() {
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    const engine::Camera* camera = engine::Camera::main();
    if (!rect || !camera) return;
    rect->SetScreenPosition(camera->WorldToScreenPoint(worldPoint).xy());
}

}  // namespace dice
