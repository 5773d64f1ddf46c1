#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

class GameObject;

// Places a UI object in its parent's rectangle, in reference units (see Canvas). The parent is the
// Transform parent: an object with a Canvas spans the whole canvas, an object without a RectTransform
// spans its parent's rectangle. On top of the layout, the object's Transform localPosition (x, y) moves
// it and its localScale (x, y) scales it and everything below it around its pivot, so routines animate
// UI objects through their Transform like any other object; localRotation is ignored.
class RectTransform : public Component {
public:
    // Maps an object's own space (reference units, origin at its rectangle's bottom left, before its
    // scale) to canvas reference units: canvas = origin + scale * local.
    struct Frame {
        Vector2 origin;
        Vector2 scale{1, 1};
        // Size of the rectangle in its own space.
        Vector2 size;

        Vector2 ToCanvas(Vector2 local) const {
            return {origin.x + scale.x * local.x, origin.y + scale.y * local.y};
        }
        // The rectangle in canvas units (scale applied; a negative scale mirrors it, still a valid rect).
        Rect rect() const;
    };

    // Normalised in the parent rectangle: (0, 0) its bottom left, (1, 1) its top right. When the two
    // differ along an axis the rectangle stretches with the parent along it.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The point of the own rectangle that anchoredPosition places and that scaling keeps still.
    Vector2 pivot{0.5f, 0.5f};
    // From the anchors' reference point (anchors interpolated by the pivot) to the pivot.
    Vector2 anchoredPosition;
    // Size added to the anchors' span; with equal anchors it is the size.
    Vector2 sizeDelta{100, 100};

    void SetAnchors(Vector2 min, Vector2 max);
    // Fills the parent: anchors (0, 0)-(1, 1), no size delta, no offset.
    void Stretch();

    // The rectangle in canvas reference units, origin at the canvas's bottom left.
    Rect rect() const;
    // The rectangle in screen pixels, origin at the bottom left like touches.
    Rect screenRect() const;
    Vector2 ScreenCenter() const;
    // Where the pivot is on screen, in pixels.
    Vector2 screenPosition() const;
    // Moves the object (through anchoredPosition) so its pivot lands on the screen point; an axis along
    // which a parent is scaled to zero cannot be placed and keeps its value.
    void SetScreenPosition(Vector2 screenPixels);

    // The frame of a canvas: the whole screen in reference units.
    static Frame CanvasFrame();
    // This object's frame within its parent's frame.
    Frame FrameIn(const Frame& parent) const;
    // The frame of any object under a canvas, from the canvas down.
    static Frame FrameOf(const GameObject& object);
    // The frame of `child` given its parent's frame: the whole canvas for an object with a Canvas,
    // the parent's frame for an object without a RectTransform.
    static Frame ChildFrame(const GameObject& child, const Frame& parent);

private:
    Vector2 PivotInParent(Vector2 parentSize) const;
    Vector2 SizeIn(Vector2 parentSize) const;
};

}  // namespace engine
