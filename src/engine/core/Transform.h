#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

// Position, rotation about the view axis and scale of a scene object, relative to its parent.
// World values are derived from the chain of parents on every read; boards are shallow, so this is
// cheaper than keeping cached matrices coherent.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vector3 position() const;
    void setPosition(const Vector3& world);
    const Vector3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& local) { localPosition_ = local; }

    Quaternion rotation() const;
    void setRotation(const Quaternion& world);
    const Quaternion& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& local) { localRotation_ = local; }

    const Vector3& localScale() const { return localScale_; }
    void setLocalScale(const Vector3& scale) { localScale_ = scale; }
    Vector3 lossyScale() const;

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;

    Transform* parent() const { return parent_; }
    // The object becomes the new parent's last child; with keepWorld its world position, rotation and
    // scale stay as they were.
    void SetParent(Transform* newParent, bool keepWorld = true);

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetAsFirstSibling();
    void SetSiblingIndex(int index);
    // Direct children only, first match in child order.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class Scene;
    void DetachFromParent();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
};

}  // namespace engine
