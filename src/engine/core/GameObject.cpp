/*
 * Keeps a scene object's active state, name and components in step with its scene. Flag and
 * hierarchy changes both end in one recomputation, which tells the scene before it walks the
 * children. An attached component is registered first and woken only on an active object.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, uint64_t creationIndex)
    : scene_(scene), name_(std::move(name)), creationIndex_(creationIndex), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
    if (name == name_) return;
    std::string old = std::exchange(name_, std::move(name));
    scene_.Rename(*this, old);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
    Component* raw = component.get();
    raw->owner_ = this;
    // Set before Register, which reads the type to decide whether the component joins the update
    // list.
    raw->type_ = &type;
    components_.push_back(std::move(component));
    scene_.Register(raw);
    if (activeInHierarchy_) scene_.Wake(raw);
}

void GameObject::OnHierarchyChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // Children depend only on their own flag and this result, so an unchanged result ends the walk
    // here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    scene_.OnActiveChanged(*this, now);
    // Index loop: a handler may reparent children while we walk them.
    for (size_t i = 0; i < transform_.children().size(); ++i) {
        transform_.children()[i]->gameObject().RefreshActiveInHierarchy();
    }
}

void GameObject::RemoveComponent(Component* component) {
    std::erase_if(components_, [component](const auto& c) { return c.get() == component; });
}

}  // namespace engine
