/*
 * Keeps the two listener groups in separate lists and calls them from copies, so a listener
 * removed during an Invoke can still run in that same round.
 */
#include "engine/ui/ButtonClickedEvent.h"

#include <algorithm>
#include <utility>

namespace engine {

void ButtonClickedEvent::AddPersistentListener(Listener listener) {
    persistent_.push_back(std::move(listener));
}

int ButtonClickedEvent::AddListener(Listener listener) {
    // Ids count up and are not reused, so removing with an old id cannot hit a newer listener.
    const int id = nextId_++;
    runtime_.push_back({id, std::move(listener)});
    return id;
}

void ButtonClickedEvent::RemoveListener(int id) {
    std::erase_if(runtime_, [id](const Entry& entry) { return entry.id == id; });
}

void ButtonClickedEvent::RemoveAllListeners() { runtime_.clear(); }

void ButtonClickedEvent::Invoke() {
    const std::vector<Listener> persistent = persistent_;
    const std::vector<Entry> runtime = runtime_;
    for (const Listener& listener : persistent) {
        // Calling an empty std::function would throw.
        if (listener) listener();
    }
    for (const Entry& entry : runtime) {
        if (entry.listener) entry.listener();
    }
}

}  // namespace engine
