/*
 * Points the engine's current state at its own member, restoring the previous pointer on
 * destruction.
 */
#include "engine/state/EngineScope.h"

#include <utility>

namespace engine {

EngineScope::EngineScope() : previous_(std::exchange(EngineState::current_, &state_)) {}

EngineScope::~EngineScope() { EngineState::current_ = previous_; }

}  // namespace engine
