#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

class Component;

// A template builds a fresh object tree and returns its root; instantiating it twice gives two trees.
using Template = std::function<GameObject*(Scene&)>;

// Owns every scene object and drives the component moments. One scene runs at a time (Current());
// reloading destroys all but the survivors and runs the builder again.
class Scene {
public:
    using Builder = std::function<void(Scene&)>;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The running scene; set while a Scene exists (the most recently created one).
    static Scene* Current() { return current_; }

    void SetBuilder(Builder builder) { builder_ = std::move(builder); }
    // Builds the scene the first time; afterwards prefer RequestReload.
    void Load();
    // Takes effect at the next frame boundary (ApplyPendingReload).
    void RequestReload() { reloadRequested_ = true; }
    bool reloadRequested() const { return reloadRequested_; }
    void ApplyPendingReload();
    void DontDestroyOnLoad(GameObject* object);

    // While a build scope is open, wake and enable wait until the outermost scope closes, so that a
    // component can rely on the rest of its tree existing when it wakes.
    class BuildScope {
    public:
        explicit BuildScope(Scene& scene);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& scene_;
    };

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& from, const Vector3& position = {},
                            const Quaternion& rotation = Quaternion::identity());

    void Destroy(GameObject* object);
    void Destroy(Component* component);

    // First active object with that name, in creation order.
    GameObject* Find(std::string_view name) const;
    // Active objects with that tag, in creation order.
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* FindWithTag(std::string_view tag) const;

    // Every live object in creation order (including inactive ones).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Every live component in creation order; null slots may appear until the next destruction pass.
    const std::vector<Component*>& components() const { return components_; }

    template <class T>
    T* FindComponent() const {
        for (Component* c : components_) {
            if (T* typed = ComponentAs<T>(c)) return typed;
        }
        return nullptr;
    }

    RoutineScheduler& routines() { return routines_; }

    // Frame phases, called by the frame loop in this order.
    void RunStarts();
    void RunUpdates();
    void FlushDestroyed();

private:
    friend class GameObject;
    friend class Component;

    void Register(Component* component);
    void Wake(Component* component);
    void Enable(Component* component);
    void Disable(Component* component);
    void OnActiveChanged(GameObject& object, bool nowActive);
    void Rename(GameObject& object, const std::string& oldName);
    void DestroyRoots(const std::function<bool(const GameObject&)>& which);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void IndexName(GameObject& object);
    void UnindexName(GameObject& object, const std::string& name);

    static Scene* current_;

    Builder builder_;
    bool reloadRequested_ = false;
    uint64_t nextCreationIndex_ = 0;
    int buildDepth_ = 0;
    std::vector<Ref<Component>> pendingWake_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    // Those of components_ whose class has an Update of its own, in the same order.
    std::vector<Component*> updaters_;
    bool componentsHaveGaps_ = false;
    std::unordered_map<std::string, std::vector<GameObject*>> byName_;
    RoutineScheduler routines_;
};

}  // namespace engine
