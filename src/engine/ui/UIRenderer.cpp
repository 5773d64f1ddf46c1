#include "engine/ui/UIRenderer.h"

#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"

namespace engine {

UIRenderer::~UIRenderer() {
    if (SceneRenderer::overlay() == this) SceneRenderer::SetOverlay(nullptr);
}

void UIRenderer::Draw(Scene& scene, DrawList& frame) {
    graphics_.Collect(scene);
    const float screenHeight = static_cast<float>(Screen::height());
    for (const GraphicList::Entry& entry : graphics_.entries()) {
        const Rect& r = entry.screenRect;
        // The engine's rectangles grow upward from the bottom left; SDL's grow downward from the top.
        const SDL_FRect box{r.x, screenHeight - (r.y + r.height), r.width, r.height};
        entry.graphic->Draw(frame, box, entry.groupAlpha, entry.pixelsPerUnit);
    }
}

}  // namespace engine
