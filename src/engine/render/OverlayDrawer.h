#pragma once

namespace engine {

class DrawList;
class Scene;

// Whatever draws in screen space above the world (the UI canvas) registers itself with the
// SceneRenderer through this, so rendering needs no knowledge of the UI.
class OverlayDrawer {
public:
    virtual ~OverlayDrawer() = default;
    virtual void Draw(Scene& scene, DrawList& frame) = 0;
};

}  // namespace engine
