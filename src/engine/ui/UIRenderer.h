#pragma once

#include "engine/render/OverlayDrawer.h"
#include "engine/ui/GraphicList.h"

namespace engine {

// Draws every active canvas over the world: register it with SceneRenderer::SetOverlay. It removes
// itself from there when destroyed.
class UIRenderer : public OverlayDrawer {
public:
    UIRenderer() = default;
    ~UIRenderer() override;
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    void Draw(Scene& scene, DrawList& frame) override;

private:
    GraphicList graphics_;
};

}  // namespace engine
