#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace dice {

// Scene wiring of a control: its click calls `call` with the scene's component `target` (the game
// controller, the settings controller), as long as that component exists.
template <class Target, class Call>
void Wire(engine::Button& button, Target& target, Call call) {
    button.onClick().AddPersistentListener([component = engine::Ref<Target>(&target), call] {
        if (component) call(*component);
    });
}

}  // namespace dice
