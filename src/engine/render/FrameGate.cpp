#include "engine/render/FrameGate.h"

#include <utility>

#include "engine/render/Renderer2D.h"

namespace engine {

bool FrameGate::Draw(Scene& scene, Renderer2D& renderer) {
    sceneRenderer_.Render(scene, frame_);
    resting_ = onScreen_ && whole_ && frame_ == shown_;
    if (resting_) return false;
    frame_.DrawOn(renderer);
    whole_ = renderer.TakeSkippedArt() == 0;
    onScreen_ = true;
    // The frame drawn becomes the one to compare with; the other list's memory is reused next frame.
    std::swap(frame_, shown_);
    return true;
}

}  // namespace engine
