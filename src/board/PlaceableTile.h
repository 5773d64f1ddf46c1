#pragma once

#include "engine/core/Component.h"

namespace dice {

// Marks a scene object as a tile a piece may be placed on; it has no behaviour of its own.
class PlaceableTile : public engine::Component {};

}  // namespace dice
