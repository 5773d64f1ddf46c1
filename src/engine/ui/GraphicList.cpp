/*
 * Flattens the scene's UI into one back-to-front list and answers hit tests from it. Collect
 * gathers the outermost canvases, sorts them and walks each tree, handing frame, alpha and raycast
 * blocking down, so a branch's settings do not reach its siblings. Raycast reads the list the last
 * Collect left, whose entries are plain pointers, so collect again once a listed graphic may be
 * gone.
 */
#include "engine/ui/GraphicList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/StackLayout.h"

namespace engine {
namespace {

// Counts a disabled canvas too, so switching off an outer canvas also hides those nested in it.
bool HasCanvasAbove(const GameObject& object) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>()) return true;
    }
    return false;
}

}  // namespace

void GraphicList::Collect(const Scene& scene) {
    entries_.clear();
    CollectCanvases(scene);
    for (const CanvasEntry& entry : canvases_) {
        Walk(entry.canvas->gameObject(), RectTransform::CanvasFrame(), 1, true);
    }
}

Graphic* GraphicList::Raycast(Vector2 screenPoint) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        const Rect& r = it->screenRect;
        // A branch folded to a line by its scale covers nothing.
        if (!it->graphic->raycastTarget || !it->blocksRaycasts || r.width <= 0 || r.height <= 0) continue;
        // Padding is in reference units: 10 units at 0.5 pixels per unit reach 5 pixels past each
        // side.
        if (r.Padded(it->graphic->raycastPadding * it->pixelsPerUnit).Contains(screenPoint))
            return it->graphic;
    }
    return nullptr;
}

void GraphicList::CollectCanvases(const Scene& scene) {
    canvases_.clear();
    const auto& components = scene.components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* canvas = ComponentAs<Canvas>(components[i]);
        if (!canvas || !canvas->enabled() || !canvas->gameObject().activeInHierarchy()) continue;
        // A nested canvas is reached by the outer one's walk; listing it here as well would enter
        // its graphics twice.
        if (!HasCanvasAbove(canvas->gameObject())) canvases_.push_back({canvas, i});
    }
    std::sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        // std::sort is not stable, so equal sorting orders need the component index to keep
        // creation order.
        return a.order < b.order;
    });
}

void GraphicList::Walk(GameObject& object, const RectTransform::Frame& parentFrame, float groupAlpha,
                       bool blocksRaycasts) {
    // Before its frame is taken: a stack fits its own height to what it shows.
    if (auto* stack = object.GetComponent<StackLayout>(); stack && stack->enabled()) stack->Arrange();
    const RectTransform::Frame frame = RectTransform::ChildFrame(object, parentFrame);
    if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) {
        groupAlpha *= group->alpha;
        blocksRaycasts = blocksRaycasts && group->blocksRaycasts;
    }
    const float scale = Canvas::scaleFactor();
    // A mirrored branch has a negative scale, hence the absolute values: canvas scale 0.5 and
    // frame scale (-1, 0.4) give 0.2.
    const float pixelsPerUnit = scale * std::min(std::fabs(frame.scale.x), std::fabs(frame.scale.y));
    for (const auto& component : object.components()) {
        auto* graphic = component->As<Graphic>();
        if (graphic && graphic->enabled()) {
            entries_.push_back(
                {graphic, frame.rect().Scaled(scale), groupAlpha, blocksRaycasts, pixelsPerUnit});
        }
    }
    for (Transform* child : object.transform().children()) {
        if (child->gameObject().activeInHierarchy())
            Walk(child->gameObject(), frame, groupAlpha, blocksRaycasts);
    }
}

}  // namespace engine
