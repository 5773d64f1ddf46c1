/*
 * Polls the first touch once per update and passes it by phase to the handlers of one event.
 * Subscribing and unsubscribing build a fresh list and swap it in, while raising walks the list
 * that was current when it began. Liveness is tested at each call, so an object destroyed by an
 * earlier handler in the same raise is skipped too.
 */
#include "input/TouchManager.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace dice {

// No owner is recorded here, so the handler counts as alive until it is unsubscribed or cleared.
// The method name is kept as a view, so its text must outlive the entry.
void TouchManager::TouchEvent::Subscribe(const void* target, std::string_view method, TouchDelegate handler) {
    Add({target, method, std::move(handler), std::nullopt});
}

void TouchManager::TouchEvent::Subscribe(const engine::Object* target, std::string_view method,
                                         TouchDelegate handler) {
    Add({target, method, std::move(handler), engine::Ref<const engine::Object>(target)});
}

// Adding is also when handlers of destroyed objects are purged; Unsubscribe copies them along.
void TouchManager::TouchEvent::Add(Handler handler) {
    auto next = std::make_shared<std::vector<Handler>>();
    if (handlers_)
        std::copy_if(handlers_->begin(), handlers_->end(), std::back_inserter(*next),
                     [](const Handler& h) { return h.alive(); });
    next->push_back(std::move(handler));
    handlers_ = std::move(next);
}

size_t TouchManager::TouchEvent::count() const {
    if (!handlers_) return 0;
    return static_cast<size_t>(
        std::count_if(handlers_->begin(), handlers_->end(), [](const Handler& h) { return h.alive(); }));
}

void TouchManager::TouchEvent::Unsubscribe(const void* target, std::string_view method) {
    if (!handlers_) return;
    auto match = [&](const Handler& h) { return h.target == target && h.method == method; };
    // The search runs backwards to find the newest match, so subscribing twice takes two calls to
    // undo.
    auto last = std::find_if(handlers_->rbegin(), handlers_->rend(), match);
    if (last == handlers_->rend()) return;
    auto next = std::make_shared<std::vector<Handler>>(*handlers_);
    // Turns the reverse iterator into a forward index: with three handlers and a match at index 1,
    // the distance to rend is 2, and 2 - 1 = 1.
    next->erase(next->begin() + (std::distance(last, handlers_->rend()) - 1));
    handlers_ = std::move(next);
}

void TouchManager::TouchEvent::Raise(const engine::Touch& eventData) const {
    // Holding our own reference keeps this list alive even if a handler replaces it.
    const auto handlers = handlers_;
    if (!handlers) return;
    for (const Handler& h : *handlers) {
        // The list may hold handlers of objects destroyed without unsubscribing; they are skipped.
        if (h.alive()) h.call(eventData);
    }
}

// The cached handle turns false once its component is destroyed, which triggers a new search in
// the current scene. The result is null when there is no scene.
TouchManager* TouchManager::Instance() {
    if (!_instance && engine::Scene::Current())
        _instance = engine::Scene::Current()->FindComponent<TouchManager>();
    return _instance.get();
}

void TouchManager::Update() {
    if (engine::Input::touchCount() < 1) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    // A canceled touch ends the gesture like a lifted finger, so a drag is not left open. A
    // resting finger raises nothing.
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            OnTouchDown.Raise(touch);
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            OnTouchUp.Raise(touch);
            break;
        case engine::TouchPhase::Moved:
            OnTouchDrag.Raise(touch);
            break;
        case engine::TouchPhase::Stationary:
            break;
    }
}

}  // namespace dice
