/*
 * Components reach the scene through their owner, so these methods work only after GameObject has
 * attached the component. Enabling and routine requests are checked here and then carried out by
 * the scene.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

Scene& Component::scene() const { return owner_->scene(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake, or under an inactive object, only the flag changes; the scene reads it when it
    // wakes or activates the component.
    if (!awoken_ || !owner_->activeInHierarchy()) return;
    if (enabled) {
        scene().Enable(this);
    } else {
        // This runs OnDisable but leaves the component's routines running; they stop when the
        // object goes inactive.
        scene().Disable(this);
    }
}

// Unlike enabled(), this is still false during Awake.
bool Component::isActiveAndEnabled() const { return live_; }

RoutineHandle Component::StartRoutine(Routine routine) { return StartRoutine({}, std::move(routine)); }

RoutineHandle Component::StartRoutine(std::string name, Routine routine) {
    // Routines stop when their object goes inactive, so one started there would never run.
    if (!owner_->activeInHierarchy() || destroyPending_) {
        Log::Warning((name.empty() ? std::string("A routine") : "Routine " + name) +
                     " was not started: " + owner_->name() + " is inactive or being destroyed");
        return {};
    }
    return scene().routines().Start(this, std::move(name), std::move(routine));
}

void Component::StopRoutine(std::string_view name) { scene().routines().Stop(this, name); }

void Component::StopRoutine(RoutineHandle handle) { scene().routines().Stop(handle); }

void Component::StopAllRoutines() { scene().routines().StopAll(this); }

}  // namespace engine
