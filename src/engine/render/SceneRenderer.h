#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/state/EngineState.h"

namespace engine {

class Camera;
class DrawList;
class OverlayDrawer;
class ParticleSystem;
class Scene;
class SpriteRenderer;

// Records one frame of a scene at the Screen's size: the background of the main camera, every active
// sprite renderer and particle system in world space through that camera, then the overlay on top, then
// whatever sorts at kAboveOverlayOrder or higher (something the finger carries across the UI).
class SceneRenderer {
public:
    static constexpr int kAboveOverlayOrder = 20000;

    // The list is emptied first.
    void Render(Scene& scene, DrawList& frame);

    // One overlay for every scene renderer (the UI); nullptr removes it. The drawer must unregister
    // itself before it goes away.
    static void SetOverlay(OverlayDrawer* overlay) { EngineState::current().overlay = overlay; }
    static OverlayDrawer* overlay() { return EngineState::current().overlay; }

private:
    struct Item {
        int sortingOrder = 0;
        uint64_t creationIndex = 0;
        // Position in the scene's component list, which keeps components of one object in order.
        size_t componentIndex = 0;
        const SpriteRenderer* sprite = nullptr;
        const ParticleSystem* particles = nullptr;
    };

    void Collect(const Scene& scene);
    void DrawItems(std::vector<Item>::const_iterator begin, std::vector<Item>::const_iterator end,
                   const Camera& camera, DrawList& frame) const;
    void DrawSprite(const SpriteRenderer& sprite, const Camera& camera, DrawList& frame) const;
    void DrawParticles(const ParticleSystem& system, const Camera& camera, DrawList& frame) const;

    // Reused every frame so the steady state does not allocate.
    std::vector<Item> items_;
};

}  // namespace engine
