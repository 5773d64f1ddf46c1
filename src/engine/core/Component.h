#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {

class GameObject;
class Routine;
class Scene;
class Transform;

// Behaviour attached to a scene object. The scene calls the moments below; a component's routines
// belong to it and end with it.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // This component as a T (its own class or one it derives from), or nullptr: what dynamic_cast
    // answers, found by comparing class identities instead of class names.
    template <class T>
    T* As();
    template <class T>
    const T* As() const {
        return const_cast<Component*>(this)->As<T>();
    }

    // Runs the routine at once up to its first wait. A named routine can be stopped by that name.
    RoutineHandle StartRoutine(Routine routine);
    RoutineHandle StartRoutine(std::string name, Routine routine);
    void StopRoutine(std::string_view name);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* owner_ = nullptr;
    // Set when attached, from the class the object was made as.
    const ComponentType* type_ = nullptr;
    // The last base class this component was found as, and the address it has as one: a Graphic asked
    // for every frame by its Button finds itself here instead of in dynamic_cast. Kept as the void* of a
    // T*, which converts back to that T* exactly.
    mutable const ComponentType* lastBase_ = nullptr;
    mutable void* asLastBase_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    // Whether OnEnable has run without a matching OnDisable.
    bool live_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
};

template <class T>
T* Component::As() {
    static_assert(std::is_base_of_v<Component, T>, "components are looked up by a component class");
    const ComponentType& wanted = ComponentType::Of<T>();
    if (type_ == &wanted) return static_cast<T*>(this);
    if (lastBase_ == &wanted) return static_cast<T*>(asLastBase_);
    if (!wanted.IsBaseOf(*type_, [this] { return dynamic_cast<T*>(this) != nullptr; })) return nullptr;
    T* typed = dynamic_cast<T*>(this);
    lastBase_ = &wanted;
    asLastBase_ = typed;
    return typed;
}

// The same for a pointer from a list that may hold null slots (the scene's components between passes).
template <class T>
T* ComponentAs(Component* component) {
    return component ? component->As<T>() : nullptr;
}
template <class T>
const T* ComponentAs(const Component* component) {
    return component ? component->As<T>() : nullptr;
}

}  // namespace engine
