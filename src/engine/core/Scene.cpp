/*
 * Owns the scene's objects and drives their components through waking, starting, updating and
 * teardown. Building happens inside a BuildScope that holds wakes back until the outermost scope
 * closes; waking leads to enabling, which queues the start that RunStarts later runs, and
 * RunUpdates calls only started, live components. Destroy merely queues, and FlushDestroyed runs
 * the teardown and then frees memory. Raw pointers in the component lists and the name index must
 * be gone before the objects they point into are erased.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/Component.h"

namespace engine {

Scene* Scene::current_ = nullptr;

Scene::Scene() { current_ = this; }

Scene::~Scene() {
    // The same teardown as a reload, survivors included: every component is disabled and destroyed,
    // so handlers it subscribed elsewhere (static events) go with it. A teardown moment may create
    // objects; they are torn down in the next round, and a scene that keeps doing so stops after a few.
    constexpr int kTeardownRounds = 8;
    for (int round = 0; round < kTeardownRounds && !objects_.empty(); ++round) {
        DestroyRoots([](const GameObject&) { return true; });
        FlushDestroyed();
    }
    // Routine frames may hold handles into the scene: end them before the objects go.
    routines_.Clear();
    components_.clear();
    updaters_.clear();
    objects_.clear();
    if (current_ == this) current_ = nullptr;
}

void Scene::Load() {
    if (!builder_) return;
    BuildScope scope(*this);
    builder_(*this);
}

void Scene::ApplyPendingReload() {
    if (!reloadRequested_) return;
    // Cleared first, so a request raised during the teardown or the build holds for the next call.
    reloadRequested_ = false;
    DestroyRoots([](const GameObject& object) { return !object.survivesReload_; });
    FlushDestroyed();
    Load();
}

// Only queues: objects_ is not changed during the walk, and children go with their root in
// DestroyNow.
void Scene::DestroyRoots(const std::function<bool(const GameObject&)>& which) {
    for (const auto& object : objects_) {
        if (!object->transform().parent() && which(*object)) Destroy(object.get());
    }
}

void Scene::DontDestroyOnLoad(GameObject* object) {
    Transform* root = &object->transform();
    while (root->parent()) root = root->parent();
    // DestroyRoots looks at roots only, so the flag on a child would have no effect.
    root->gameObject().survivesReload_ = true;
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene) { ++scene_.buildDepth_; }

Scene::BuildScope::~BuildScope() {
    if (--scene_.buildDepth_ > 0) return;
    // A wake may build more objects; those queue again and are woken in the next round.
    while (!scene_.pendingWake_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(scene_.pendingWake_);
        for (const auto& ref : batch) {
            Component* c = ref.get();
            // An object switched off and on while building queues its components twice; the second
            // entry finds awoken_ set. Components of inactive objects wait for OnActiveChanged.
            if (c && !c->awoken_ && c->owner_->activeInHierarchy()) scene_.Wake(c);
        }
    }
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name), nextCreationIndex_++);
    GameObject* raw = object.get();
    objects_.push_back(std::move(object));
    IndexName(*raw);
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

GameObject* Scene::Instantiate(const Template& from, const Vector3& position, const Quaternion& rotation) {
    // Placement is done inside the scope, so Awake already sees the given position and rotation.
    BuildScope scope(*this);
    GameObject* root = from(*this);
    if (root) {
        root->transform().setPosition(position);
        root->transform().setRotation(rotation);
    }
    return root;
}

// Takes effect at the next FlushDestroyed; until then the object can still be found and updated.
// Null and repeated calls are ignored.
void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    object->destroyPending_ = true;
    destroyQueue_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    componentDestroyQueue_.emplace_back(component);
}

GameObject* Scene::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return nullptr;
    // Lists are sorted by creation index, so the oldest active object of the name wins.
    for (GameObject* object : it->second) {
        if (object->activeInHierarchy() && !object->destroyed_) return object;
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& object : objects_) {
        if (object->activeInHierarchy() && !object->destroyed_ && object->CompareTag(tag)) {
            found.push_back(object.get());
        }
    }
    return found;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& object : objects_) {
        if (object->activeInHierarchy() && !object->destroyed_ && object->CompareTag(tag))
            return object.get();
    }
    return nullptr;
}

void Scene::RunStarts() {
    // Index loop: components created by a start join the queue and start in this same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        // Cleared even if the start is skipped, so a component disabled before its start is queued
        // again by the next Enable.
        c->startQueued_ = false;
        if (c->started_ || !c->live_) continue;
        // Set before the call, so a Start that disables and re-enables its component is not queued
        // a second time.
        c->started_ = true;
        c->Start();
    }
    startQueue_.clear();
}

void Scene::RunUpdates() {
    // Components added during this pass have not started, so they first update next frame.
    const size_t count = updaters_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updaters_[i];
        if (c && c->started_ && c->live_) c->Update();
    }
}

void Scene::FlushDestroyed() {
    bool any = false;
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        any = true;
        std::vector<Ref<Component>> components;
        // Swapped out, because teardown handlers may queue more; the outer loop takes those up in
        // another round.
        components.swap(componentDestroyQueue_);
        for (const auto& ref : components) {
            if (Component* c = ref.get()) DestroyComponentNow(*c);
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        for (const auto& ref : objects) {
            // With parent and child both queued, the parent's teardown covers the child, whose
            // handle still resolves because the object is not freed yet; destroyed_ keeps it from
            // a second teardown.
            if (GameObject* o = ref.get(); o && !o->destroyed_) DestroyNow(*o);
        }
    }
    if (!any && !componentsHaveGaps_) return;
    const auto gone = [](Component* c) { return c == nullptr || c->destroyed_; };
    std::erase_if(components_, gone);
    std::erase_if(updaters_, gone);
    componentsHaveGaps_ = false;
    // Comes last: the sweeps above read destroyed_ through raw pointers that dangle once the
    // objects are freed.
    std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
}

void Scene::Register(Component* component) {
    components_.push_back(component);
    if (component->type_->updates()) updaters_.push_back(component);
}

void Scene::Wake(Component* component) {
    if (buildDepth_ > 0) {
        pendingWake_.emplace_back(component);
        return;
    }
    // Set first, so an object switched off and on inside Awake does not wake the component again.
    component->awoken_ = true;
    component->Awake();
    // Checked after Awake, which may have disabled the component or deactivated its object.
    if (component->enabled_ && component->owner_->activeInHierarchy()) Enable(component);
}

void Scene::Enable(Component* component) {
    if (component->live_) return;
    component->live_ = true;
    component->OnEnable();
    if (!component->started_ && !component->startQueued_) {
        component->startQueued_ = true;
        startQueue_.emplace_back(component);
    }
}

void Scene::Disable(Component* component) {
    if (!component->live_) return;
    component->live_ = false;
    component->OnDisable();
}

void Scene::OnActiveChanged(GameObject& object, bool nowActive) {
    auto& list = object.components_;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        if (nowActive) {
            if (!c->awoken_) {
                Wake(c);
            } else if (c->enabled_) {
                Enable(c);
            }
        } else {
            Disable(c);
            routines_.StopAll(c);
        }
    }
}

void Scene::Rename(GameObject& object, const std::string& oldName) {
    UnindexName(object, oldName);
    IndexName(object);
}

void Scene::DestroyNow(GameObject& object) {
    // Gathered breadth-first before any handler runs: a root with children A and B, where A has
    // child C, gives root, A, B, C. Reparenting by a handler cannot change who is torn down.
    std::vector<GameObject*> subtree{&object};
    for (size_t i = 0; i < subtree.size(); ++i) {
        for (Transform* child : subtree[i]->transform().children()) subtree.push_back(&child->gameObject());
    }
    for (GameObject* o : subtree) {
        o->destroyPending_ = true;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            Disable(c);
            routines_.StopAll(c);
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
        }
    }
    object.transform().DetachFromParent();
    // A separate pass after the handlers, so during teardown they can still find the subtree's
    // active objects by name.
    for (GameObject* o : subtree) {
        UnindexName(*o, o->name());
        o->destroyed_ = true;
    }
}

void Scene::DestroyComponentNow(Component& component) {
    Disable(&component);
    routines_.StopAll(&component);
    if (component.awoken_) component.OnDestroy();
    for (std::vector<Component*>* list : {&components_, &updaters_}) {
        auto it = std::find(list->begin(), list->end(), &component);
        // Emptied rather than erased to keep the other indices in place; FlushDestroyed closes the
        // gaps.
        if (it != list->end()) *it = nullptr;
    }
    componentsHaveGaps_ = true;
    // Frees the component, so nothing may touch it after this.
    component.owner_->RemoveComponent(&component);
}

void Scene::IndexName(GameObject& object) {
    auto& list = byName_[object.name()];
    // Keeps creation order after a rename too: index 5 joining a list of 2 and 7 lands between
    // them.
    auto at =
        std::upper_bound(list.begin(), list.end(), object.creationIndex(),
                         [](uint64_t index, const GameObject* o) { return index < o->creationIndex(); });
    list.insert(at, &object);
}

void Scene::UnindexName(GameObject& object, const std::string& name) {
    auto it = byName_.find(name);
    if (it == byName_.end()) return;
    std::erase(it->second, &object);
    if (it->second.empty()) byName_.erase(it);
}

}  // namespace engine
