/*
 * Draws a scene in two passes around the overlay. Render gathers the drawable components into
 * items_, sorts them, splits the list at kAboveOverlayOrder and turns each part into DrawList
 * commands, with the overlay recorded in between. World positions pass through ToPixels, and sizes
 * are multiplied by the camera's pixels per unit. The pointers in items_ are borrowed from the
 * scene, so the list is rebuilt or emptied on each Render.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

constexpr Color kNoCameraBackground{0, 0, 0, 1};

// World point to output pixels, origin top left.
Vector2 ToPixels(const Camera& camera, const Vector3& world) {
    // The camera's y is subtracted from the screen height: on a screen 600 high, y 100 becomes
    // 500.
    const Vector3 screen = camera.WorldToScreenPoint(world);
    return {screen.x, static_cast<float>(Screen::height()) - screen.y};
}

}  // namespace

void SceneRenderer::Render(Scene& scene, DrawList& frame) {
    frame.Begin(Screen::width(), Screen::height());
    const Camera* camera = Camera::FirstIn(scene);
    frame.Clear(camera ? camera->backgroundColor() : kNoCameraBackground);
    if (camera != nullptr) {
        Collect(scene);
    } else {
        // Without a camera nothing is collected, so last frame's items must go. The overlay is
        // still drawn.
        items_.clear();
    }
    // The binary search relies on Collect having sorted by sortingOrder first. An order of 19999
    // stays below the overlay, 20000 goes above it; on an empty list both parts are empty.
    const auto firstAbove = std::partition_point(items_.begin(), items_.end(), [](const Item& item) {
        return item.sortingOrder < kAboveOverlayOrder;
    });
    if (camera != nullptr) DrawItems(items_.begin(), firstAbove, *camera, frame);
    if (OverlayDrawer* drawer = overlay()) drawer->Draw(scene, frame);
    if (camera != nullptr) DrawItems(firstAbove, items_.end(), *camera, frame);
}

void SceneRenderer::DrawItems(std::vector<Item>::const_iterator begin, std::vector<Item>::const_iterator end,
                              const Camera& camera, DrawList& frame) const {
    for (auto item = begin; item != end; ++item) {
        if (item->sprite) DrawSprite(*item->sprite, camera, frame);
        if (item->particles) DrawParticles(*item->particles, camera, frame);
    }
}

void SceneRenderer::Collect(const Scene& scene) {
    items_.clear();
    const auto& components = scene.components();
    for (size_t i = 0; i < components.size(); ++i) {
        const Component* component = components[i];
        // The component list may hold null slots. The index still counts them, which does not
        // disturb the relative order.
        if (component == nullptr || !component->isActiveAndEnabled()) continue;
        const uint64_t creation = component->gameObject().creationIndex();
        if (const auto* sprite = component->As<SpriteRenderer>()) {
            // DrawSprite dereferences the sprite without a check, so renderers without one must be
            // left out here.
            if (sprite->sprite() != nullptr)
                items_.push_back({sprite->sortingOrder(), creation, i, sprite, nullptr});
        } else if (const auto* particles = component->As<ParticleSystem>()) {
            if (!particles->particles().empty()) {
                items_.push_back({particles->settings.sortingOrder, creation, i, nullptr, particles});
            }
        }
    }
    // std::sort is not stable, so the component index settles ties between components of one
    // object. Without it their order could change from frame to frame.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return std::tie(a.sortingOrder, a.creationIndex, a.componentIndex) <
               std::tie(b.sortingOrder, b.creationIndex, b.componentIndex);
    });
}

void SceneRenderer::DrawSprite(const SpriteRenderer& renderer2d, const Camera& camera,
                               DrawList& frame) const {
    const Sprite& sprite = *renderer2d.sprite();
    const Transform& transform = renderer2d.transform();
    const Vector2 size = renderer2d.worldSize();
    // A negative scale mirrors the sprite, as flipX does.
    const bool flip = renderer2d.flipX() != (size.x < 0);
    // Unlike x, y has no flip flag: only a negative size mirrors it.
    const bool flipY = size.y < 0;
    const Quaternion rotation = transform.rotation();
    // The pivot sits on the object's position; the quad is drawn about its own centre.
    Vector3 offset((0.5f - sprite.pivot.x) * std::abs(size.x), (0.5f - sprite.pivot.y) * std::abs(size.y));
    // Mirroring moves the centre to the other side of the pivot. With pivot (0, 0) and size 2 by 1
    // the offset is (1, 0.5); flipped in x it is (-1, 0.5). This must happen before the rotation,
    // while the offset is still in the sprite's own axes.
    if (flip) offset.x = -offset.x;
    if (flipY) offset.y = -offset.y;
    const Vector3 centre = transform.position() + rotation.Rotate(offset);
    const float ppu = camera.pixelsPerUnit();
    // Mirroring in y is a half turn plus a mirror in x.
    const float degrees = rotation.eulerZ() + (flipY ? 180.0f : 0.0f);
    // The half turn for flipY already mirrors x as well, so the x mirror is passed on only when
    // exactly one of the two flips is set. With both set, the half turn alone gives the result.
    frame.DrawSprite(sprite, ToPixels(camera, centre), {std::abs(size.x) * ppu, std::abs(size.y) * ppu},
                     degrees, renderer2d.color(), flip != flipY);
}

void SceneRenderer::DrawParticles(const ParticleSystem& system, const Camera& camera, DrawList& frame) const {
    const float ppu = camera.pixelsPerUnit();
    const Sprite* sprite = system.settings.sprite;
    for (const ParticleSystem::Particle& p : system.particles()) {
        // The particle's position is used as a world position; the system's own transform is not
        // applied here.
        const Vector2 centre = ToPixels(camera, Vector3(p.position));
        const float side = p.size * ppu;
        if (sprite != nullptr) {
            frame.DrawSprite(*sprite, centre, {side, side}, 0, p.color);
        } else {
            // FillRect gets a corner where DrawSprite gets the centre, hence the half side taken
            // off. A size of 0.5 at 100 pixels per unit gives a side of 50 and a corner 25 left of
            // and above the centre.
            frame.FillRect({centre.x - side / 2, centre.y - side / 2, side, side}, p.color);
        }
    }
}

}  // namespace engine
