#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

// The click listeners of a button, in two groups: persistent ones wired by the scene, and run-time
// ones that game code adds and removes. Removing run-time listeners never touches the scene's wiring.
class ButtonClickedEvent {
public:
    using Listener = std::function<void()>;

    void AddPersistentListener(Listener listener);
    // Returns the id that RemoveListener takes.
    int AddListener(Listener listener);
    void RemoveListener(int id);
    // Run-time listeners only; persistent ones stay.
    void RemoveAllListeners();

    // Persistent listeners, then run-time ones, each in the order they were added. The lists are copied
    // first, so a listener may add or remove listeners (itself included); changes count from the next
    // Invoke.
    void Invoke();

    size_t persistentListenerCount() const { return persistent_.size(); }
    size_t listenerCount() const { return runtime_.size(); }

private:
    struct Entry {
        int id = 0;
        Listener listener;
    };

    std::vector<Listener> persistent_;
    std::vector<Entry> runtime_;
    int nextId_ = 1;
};

}  // namespace engine
