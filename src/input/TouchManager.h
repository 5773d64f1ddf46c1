#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/state/Touch.h"

namespace dice {

// Turns the first touch of each frame into one of three static events. The handler lists are static so
// they outlive a scene reload; subscribers remove themselves when disabled.
class TouchManager : public engine::Component {
public:
    using TouchDelegate = std::function<void(engine::Touch eventData)>;

    // An immutable list of handlers: every change installs a new list, so a raise in progress keeps
    // calling the list it started with.
    class TouchEvent {
    public:
        // A handler is known by its target object and method name, as the unsubscribe call names it.
        void Subscribe(const void* target, std::string_view method, TouchDelegate handler);
        // A scene object's handler lives no longer than the object: once it is destroyed the handler
        // is never called again and is dropped, even if the object never unsubscribed.
        void Subscribe(const engine::Object* target, std::string_view method, TouchDelegate handler);
        // Removes the most recently added entry with that target and method, if any.
        void Unsubscribe(const void* target, std::string_view method);
        void Unsubscribe(const engine::Object* target, std::string_view method) {
            Unsubscribe(static_cast<const void*>(target), method);
        }
        void Raise(const engine::Touch& eventData) const;
        // Handlers that can still be called.
        size_t count() const;
        void Clear() { handlers_.reset(); }

    private:
        struct Handler {
            const void* target;
            std::string_view method;
            TouchDelegate call;
            // Set for a scene object's handler: the handle that tells whether the object still lives.
            std::optional<engine::Ref<const engine::Object>> owner;

            bool alive() const { return !owner || *owner; }
        };
        void Add(Handler handler);

        std::shared_ptr<const std::vector<Handler>> handlers_;
    };

    static inline TouchEvent OnTouchDown;
    static inline TouchEvent OnTouchUp;
    static inline TouchEvent OnTouchDrag;

    static TouchManager* Instance();

protected:
    void Update() override;

private:
    static inline engine::Ref<TouchManager> _instance;
};

}  // namespace dice
