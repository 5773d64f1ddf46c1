#pragma once

#include <string>
#include <string_view>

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
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    // Whether OnEnable has run without a matching OnDisable.
    bool live_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
