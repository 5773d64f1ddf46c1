#pragma once

namespace engine {

class Renderer2D;
class Scene;

// Whatever draws in screen space above the world (the UI canvas) registers itself with the
// SceneRenderer through this, so rendering needs no knowledge of the UI.
class OverlayDrawer {
public:
    virtual ~OverlayDrawer() = default;
    virtual void Draw(Scene& scene, Renderer2D& renderer) = 0;
};

}  // namespace engine
