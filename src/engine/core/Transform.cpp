/*
 * Converts positions, rotations and scales between an object's local space and the world by
 * recursing up the chain of parents, and edits that chain. No world value is stored, so a change
 * to a parent shows in its descendants at their next read. Each link is held twice, as the child's
 * parent pointer and as an entry in the parent's child list, and reparenting has to change both.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

Vector3 Scaled(const Vector3& v, const Vector3& s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }

// A zero scale flattens its axis and cannot be undone, so the result is 0 rather than an infinity
// or NaN.
float SafeDivide(float value, float by) { return by == 0.0f ? 0.0f : value / by; }

Vector3 Unscaled(const Vector3& v, const Vector3& s) {
    return {SafeDivide(v.x, s.x), SafeDivide(v.y, s.y), SafeDivide(v.z, s.z)};
}

}  // namespace

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // The order is scale, rotate, translate: with scale 2, a 90 degree turn and position (1, 0,
    // 0), the point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (1, 2, 0).
    Vector3 p = localRotation_.Rotate(Scaled(local, localScale_)) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // The recursion undoes the root's transform first and this one last, the reverse of
    // TransformPoint.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    return Unscaled(localRotation_.Inverse().Rotate(inParent - localPosition_), localScale_);
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vector3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const Quaternion& world) {
    // World rotation is parent * local, so the parent's inverse must stand on the left.
    localRotation_ = parent_ ? parent_->rotation().Inverse() * world : world;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Scaled(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    for (Transform* p = newParent; p; p = p->parent_) {
        if (p == this) return;  // an object cannot become its own descendant
    }
    // Read before detaching, because these values are derived through the old parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        localScale_ = parent_ ? Unscaled(worldScale, parent_->lossyScale()) : worldScale;
    }
    owner_.OnHierarchyChanged();
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Relies on a parented transform being in its parent's list; erasing end() would be undefined.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(siblings.begin() + GetSiblingIndex());
    // Clamped after the removal, so the size is the last valid slot: among three siblings, index 5
    // becomes 2.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->owner_.name() == name) return child;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* p = this; p; p = p->parent_) {
        if (p == &ancestor) return true;
    }
    return false;
}

}  // namespace engine
