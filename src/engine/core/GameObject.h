/*
 * Holds the state of one scene object and offers typed access to its components. AddComponent
 * makes a component, hands it over with its class identity and returns a raw pointer to what the
 * object owns; lookups compare those identities through As. Activity is kept twice, as set on the
 * object and as it results from its parents. The private flags are shared with Scene, which runs
 * destruction and reloads.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A scene object: a name, a tag, an active flag, a transform and its components. Owned by its Scene.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name, uint64_t creationIndex);
    ~GameObject() override;

    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Marked for destruction: still present until the end of the current update phase.
    bool destroyPending() const { return destroyPending_; }
    uint64_t creationIndex() const { return creationIndex_; }

    // On an active object outside a build scope, Awake has already run when the pointer is
    // returned, and OnEnable too if the component is enabled.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), ComponentType::Of<T>());
        return raw;
    }

    // The first match in order of attachment, base classes included; nullptr when there is none.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (T* typed = c->As<T>()) return typed;
        }
        return nullptr;
    }

    // This object first, then its descendants depth-first in child order; active objects only unless
    // includeInactive is set.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform_.children()) {
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;

    void Attach(std::unique_ptr<Component> component, const ComponentType& type);
    void OnHierarchyChanged();
    void RefreshActiveInHierarchy();
    void RemoveComponent(Component* component);

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    uint64_t creationIndex_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    // Cached result of this object's flag and its parent's state. True fits a new object, which
    // has no parent yet.
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    // Set once teardown has run; the object stays allocated until Scene erases it at the end of
    // the flush.
    bool destroyed_ = false;
    // Read on root objects only, so Scene sets it on the root of the tree.
    bool survivesReload_ = false;
};

}  // namespace engine
