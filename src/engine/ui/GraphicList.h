#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Scene;

// The graphics of every active canvas in drawing order: canvases by sorting order then creation order,
// each tree depth first with parents before children and children in sibling order. Drawing and
// press detection share it, so what takes a press is exactly what shows on top. Collect reuses its
// buffers, so a steady frame does not allocate.
class GraphicList {
public:
    struct Entry {
        Graphic* graphic = nullptr;
        // Pixels, origin at the bottom left.
        Rect screenRect;
        // Product of the alphas of the enabled CanvasGroups above it (its own object included).
        float groupAlpha = 1;
        // No enabled CanvasGroup above it has blocksRaycasts off.
        bool blocksRaycasts = true;
        // Pixels per reference unit for its content: the canvas scale times the smaller of the scales
        // of the objects above it, so text shrinks with a panel that folds away.
        float pixelsPerUnit = 1;
    };

    // Enabled graphics on objects active in the hierarchy, below enabled canvases on active objects.
    void Collect(const Scene& scene);
    const std::vector<Entry>& entries() const { return entries_; }

    // The last-drawn raycast target whose rectangle contains the screen point, or nullptr.
    Graphic* Raycast(Vector2 screenPoint) const;

private:
    struct CanvasEntry {
        Canvas* canvas = nullptr;
        // Position among the scene's components, which is creation order.
        size_t order = 0;
    };

    void CollectCanvases(const Scene& scene);
    void Walk(GameObject& object, const RectTransform::Frame& frame, float groupAlpha, bool blocksRaycasts);

    std::vector<CanvasEntry> canvases_;
    std::vector<Entry> entries_;
};

}  // namespace engine
