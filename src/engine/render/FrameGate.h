#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

class Renderer2D;
class Scene;

// Puts a scene's frames on a renderer only when they would show something new. Each frame is recorded
// and drawn when it differs from the frame on screen, when that one lacked art still being made (which
// may have come since), or when the screen lost what it showed. Everything else in the frame goes on as
// before: only the drawing and its GPU work are saved.
class FrameGate {
public:
    // Records the scene's frame and draws it if it would show something new: true then, and the caller
    // presents it.
    bool Draw(Scene& scene, Renderer2D& renderer);
    // What the screen showed is gone (the window was uncovered, the renderer lost its targets): the next
    // frame is drawn whatever it holds.
    void Invalidate() { onScreen_ = false; }

    // Whether the frame on screen had all of its art.
    bool whole() const { return whole_; }
    // Whether the last frame was left undrawn, the screen already showing all of it.
    bool resting() const { return resting_; }

private:
    SceneRenderer sceneRenderer_;
    DrawList frame_;
    DrawList shown_;
    bool onScreen_ = false;
    bool whole_ = false;
    bool resting_ = false;
};

}  // namespace engine
