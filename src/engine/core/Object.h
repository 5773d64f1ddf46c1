#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// An id plus a generation: a slot reused by a later object gets a new generation, so an old handle to
// the slot resolves to nothing instead of to the newcomer.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

// Base of everything a Ref<T> can point at (scene objects and components).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    // The live object behind an id, or nullptr once it has been destroyed.
    static Object* Resolve(ObjectId id);
    static size_t LiveCount();

private:
    ObjectId id_;
};

}  // namespace engine
