/*
 * Converts between screen pixels and world units by scaling offsets from the screen's centre,
 * where the camera object's position appears, and finds the camera to use by scanning a scene's
 * components. The two conversions undo each other, up to rounding, only while the screen size,
 * camera position and orthographic size stay the same.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"

namespace engine {

// A height of 1000 pixels and a size of 5 give 100 pixels per unit; the size must not be zero.
float Camera::pixelsPerUnit() const { return static_cast<float>(Screen::height()) / (2 * orthographicSize_); }

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const float ppu = pixelsPerUnit();
    const Vector3 centre = transform().position();
    return {centre.x + (screen.x - 0.5f * static_cast<float>(Screen::width())) / ppu,
            centre.y + (screen.y - 0.5f * static_cast<float>(Screen::height())) / ppu, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const float ppu = pixelsPerUnit();
    const Vector3 centre = transform().position();
    return {0.5f * static_cast<float>(Screen::width()) + (world.x - centre.x) * ppu,
            0.5f * static_cast<float>(Screen::height()) + (world.y - centre.y) * ppu, world.z};
}

Camera* Camera::main() {
    Scene* scene = Scene::Current();
    return scene ? FirstIn(*scene) : nullptr;
}

Camera* Camera::FirstIn(const Scene& scene) {
    for (Component* component : scene.components()) {
        auto* camera = ComponentAs<Camera>(component);
        if (camera != nullptr && camera->isActiveAndEnabled()) return camera;
    }
    return nullptr;
}

}  // namespace engine
