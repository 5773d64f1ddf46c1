/*
 * Finds an object's screen position by one of two routes; a RectTransform is looked for first, so
 * an object that has one never needs a camera.
 */
#include "engine/platform/ScreenPoint.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::optional<Vector2> ScreenPointOf(const GameObject& object) {
    if (const auto* rect = object.GetComponent<RectTransform>()) return rect->ScreenCenter();
    if (const Camera* camera = Camera::main())
        return camera->WorldToScreenPoint(object.transform().position()).xy();
    return std::nullopt;
}

}  // namespace engine
