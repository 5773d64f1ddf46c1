#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

// Names T's Update from a class derived from T, which may see protected members (an Update is public
// or protected, as Component's is): the member pointer's class is the class that declares the Update
// found.
template <class T>
struct UpdateProbe : T {
    static constexpr bool kDeclared = !std::is_same_v<decltype(&UpdateProbe::Update), void (Component::*)()>;
};

// Whether T, or a class between it and Component, has an Update of its own. A final class cannot be
// probed, so it counts as having one.
template <class T>
constexpr bool HasOwnUpdate() {
    if constexpr (std::is_final_v<T>) {
        return true;
    } else {
        return UpdateProbe<T>::kDeclared;
    }
}

// What the scene knows of a component class: an identity compared by address, and whether its Update
// needs calling (most components, renderers, colliders and UI parts, have none, and stepping past them
// every frame cost more than the updates that ran).
//
// Of<T> keeps one per class in a function-local static, which the linker makes single across static
// libraries and across shared objects of default visibility. Should a copy ever be split off, lookups
// stay right: an unmatched identity falls back to asking dynamic_cast, as base-class lookups do.
//
// dynamic_cast compares type names with strcmp at each step of its walk, and the scans of the scene's
// components (renderer, hit tests, UI) spent much of a frame there. Whether one class derives from
// another never changes, so dynamic_cast is asked once per pair of classes and the answer kept here.
class ComponentType {
public:
    template <class T>
    static const ComponentType& Of() {
        static const ComponentType type(HasOwnUpdate<T>());
        return type;
    }

    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;

    bool updates() const { return updates_; }

    // Whether a component whose own class is `own` is also of this class; `ask` (dynamic_cast) answers
    // the first time the pair comes up. Asked on the scene's thread only, as the scene itself is.
    template <class Ask>
    bool IsBaseOf(const ComponentType& own, Ask ask) const {
        if (own.index_ < derived_.size() && derived_[own.index_] != Derived::Unknown)
            return derived_[own.index_] == Derived::Yes;
        const bool yes = ask();
        Remember(own, yes);
        return yes;
    }

private:
    enum class Derived : uint8_t { Unknown, Yes, No };

    explicit ComponentType(bool updates);
    void Remember(const ComponentType& own, bool yes) const;

    // Dense, so the answers about other classes are a vector indexed by theirs.
    uint32_t index_;
    bool updates_;
    mutable std::vector<Derived> derived_;
};

}  // namespace engine
