#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"

namespace dice {

// Scene wiring of a control: its click calls `call` with the game controller of the scene, as long as
// that controller exists.
template <class Call>
void WireToGame(engine::Button& button, GameController& game, Call call) {
    button.onClick().AddPersistentListener([controller = engine::Ref<GameController>(&game), call] {
        if (controller) call(*controller);
    });
}

}  // namespace dice
