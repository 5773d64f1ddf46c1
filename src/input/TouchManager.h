#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"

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
        // Removes the most recently added entry with that target and method, if any.
        void Unsubscribe(const void* target, std::string_view method);
        void Raise(const engine::Touch& eventData) const;
        size_t count() const { return handlers_ ? handlers_->size() : 0; }
        void Clear() { handlers_.reset(); }

    private:
        struct Handler {
            const void* target;
            std::string_view method;
            TouchDelegate call;
        };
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
