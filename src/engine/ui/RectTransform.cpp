/*
 * Works out where a UI object lies by composing frames from the topmost Transform parent down to
 * the object. FrameOf climbs the parents, ChildFrame picks the rule for each object, and FrameIn
 * applies anchors, offset and scale. Nothing is cached, so each query repeats the climb and sees
 * the current values.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// Unclamped, unlike Vector2::Lerp: the pivot may lie outside the rectangle.
Vector2 Between(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

Rect RectTransform::Frame::rect() const {
    const Vector2 corner = ToCanvas(size);
    // A negative scale puts the corner before the origin: origin 50, scale -1 and size 20 give
    // corner 30, so x is 30 and the width 20.
    const float x = std::min(origin.x, corner.x);
    const float y = std::min(origin.y, corner.y);
    return {x, y, std::fabs(corner.x - origin.x), std::fabs(corner.y - origin.y)};
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
}

void RectTransform::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    sizeDelta = {};
    anchoredPosition = {};
}

Rect RectTransform::rect() const { return FrameOf(gameObject()).rect(); }

Rect RectTransform::screenRect() const { return rect().Scaled(Canvas::scaleFactor()); }

Vector2 RectTransform::ScreenCenter() const { return screenRect().center(); }

Vector2 RectTransform::screenPosition() const {
    const Frame frame = FrameOf(gameObject());
    return frame.ToCanvas(Mul(frame.size, pivot)) * Canvas::scaleFactor();
}

void RectTransform::SetScreenPosition(Vector2 screenPixels) {
    const Transform* parent = transform().parent();
    const Frame parentFrame = parent ? FrameOf(parent->gameObject()) : CanvasFrame();
    const Vector2 target = screenPixels / Canvas::scaleFactor() - parentFrame.origin;
    // The current pivot includes localPosition, so the shift below allows for it and leaves the
    // Transform alone.
    const Vector2 current = PivotInParent(parentFrame.size);
    // Dividing by the parent's scale turns canvas distance into the parent's own units: target
    // 100, scale 2 and a pivot now at 30 add 20.
    if (parentFrame.scale.x != 0) anchoredPosition.x += target.x / parentFrame.scale.x - current.x;
    if (parentFrame.scale.y != 0) anchoredPosition.y += target.y / parentFrame.scale.y - current.y;
}

RectTransform::Frame RectTransform::CanvasFrame() { return {{0, 0}, {1, 1}, Canvas::size()}; }

RectTransform::Frame RectTransform::FrameIn(const Frame& parent) const {
    const Vector2 size = SizeIn(parent.size);
    const Vector3& localScale = transform().localScale();
    const Vector2 scale{localScale.x, localScale.y};
    // Scaling about the pivot: the own origin sits the scaled pivot offset away from the pivot.
    const Vector2 originInParent = PivotInParent(parent.size) - Mul(scale, Mul(size, pivot));
    // Scales multiply down the tree while the size stays unscaled; ToCanvas applies the scale
    // later, so it counts once.
    return {parent.ToCanvas(originInParent), Mul(parent.scale, scale), size};
}

RectTransform::Frame RectTransform::FrameOf(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    return ChildFrame(object, parent ? FrameOf(parent->gameObject()) : CanvasFrame());
}

RectTransform::Frame RectTransform::ChildFrame(const GameObject& child, const Frame& parent) {
    // The Canvas test comes first, so an object with both components spans the canvas and its own
    // layout is ignored.
    if (child.GetComponent<Canvas>()) return CanvasFrame();
    if (const auto* rectTransform = child.GetComponent<RectTransform>())
        return rectTransform->FrameIn(parent);
    return parent;
}

Vector2 RectTransform::PivotInParent(Vector2 parentSize) const {
    const Vector2 reference = Mul(parentSize, Between(anchorMin, anchorMax, pivot));
    return reference + anchoredPosition + transform().localPosition().xy();
}

Vector2 RectTransform::SizeIn(Vector2 parentSize) const {
    // Anchors 0.25 and 0.75 in a parent 400 wide span 200; a sizeDelta of -20 leaves 180.
    return Mul(parentSize, anchorMax - anchorMin) + sizeDelta;
}

}  // namespace engine
