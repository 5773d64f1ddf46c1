#pragma once

#include <concepts>
#include <cstddef>

#include "engine/core/Object.h"
#include "engine/log/Assert.h"

namespace engine {

// A non-owning handle to a scene object or component. It tests false, and get() returns nullptr, once
// the object it names has been destroyed, so stale references are answered safely.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? object->id() : ObjectId{}) {}
    // Only towards a base class: a handle never claims more than the object is.
    template <std::derived_from<T> U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return static_cast<T*>(Object::Resolve(id_)); }
    // Reaching through an empty handle is a fault of the caller: it stops with the type's name
    // rather than as a bare null dereference.
    T* operator->() const { return Live(); }
    T& operator*() const { return *Live(); }
    explicit operator bool() const { return get() != nullptr; }

    // Two handles are equal when they name the same live object; all dead handles equal nullptr.
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* Live() const {
        T* object = get();
        DICE_ASSERT(object,
                    "Ref<" + TypeName<T>() + "> used while empty: its object was destroyed or never set");
        return object;
    }

    ObjectId id_;
};

}  // namespace engine
