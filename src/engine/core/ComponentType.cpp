#include "engine/core/ComponentType.h"

#include <atomic>

namespace engine {
namespace {

// Atomic: two classes may meet their first lookup on different threads (a test's helper thread).
std::atomic<uint32_t> classesSeen{0};

}  // namespace

ComponentType::ComponentType(bool updates) : index_(classesSeen++), updates_(updates) {}

void ComponentType::Remember(const ComponentType& own, bool yes) const {
    if (own.index_ >= derived_.size()) derived_.resize(own.index_ + 1, Derived::Unknown);
    derived_[own.index_] = yes ? Derived::Yes : Derived::No;
}

}  // namespace engine
