/*
 * Hands out the registered dice art, or a shared empty set without a registration.
 */
#include "board/DiceArt.h"

#include "engine/log/Log.h"

namespace dice {

const DiceArt& DiceArt::current() {
    if (source) return *source();
    static const DiceArt none;
    engine::Log::Error("No dice art registered");
    return none;
}

}  // namespace dice
