/*
 * Each live object occupies a slot in one shared table, and its id pairs the slot's index with a
 * generation. Resolve is then a single lookup that can tell the object from an earlier user of the
 * slot.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};

// Slot 0 stays empty so that a default ObjectId never resolves.
struct Registry {
    std::vector<Slot> slots{1};
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

Object::Object() {
    Registry& r = registry();
    uint32_t index;
    if (r.freeSlots.empty()) {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    } else {
        index = r.freeSlots.back();
        r.freeSlots.pop_back();
    }
    Slot& slot = r.slots[index];
    slot.object = this;
    // The first user of slot 5 gets generation 1 and the next gets 2, so the old id {5, 1} no
    // longer matches.
    ++slot.generation;
    id_ = {index, slot.generation};
    ++r.live;
}

Object::~Object() {
    Registry& r = registry();
    // The generation still matches until the slot is reused, so the null pointer is what makes old
    // ids resolve to nothing.
    r.slots[id_.index].object = nullptr;
    r.freeSlots.push_back(id_.index);
    --r.live;
}

Object* Object::Resolve(ObjectId id) {
    const Registry& r = registry();
    if (id.index == 0 || id.index >= r.slots.size()) return nullptr;
    const Slot& slot = r.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() { return registry().live; }

}  // namespace engine
