#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "input/InputGate.h"

namespace engine {
class Text;
}

namespace dice {

// The animations of the panels around the power-ups. Each is a routine the game controller starts on
// itself; they step every 0.01 s of real time and count their progress in scaled frame time.
class PowerUpPanels {
public:
    static constexpr float kNoticeTime = 0.2f;
    static constexpr float kLockedGrowTime = 0.2f;
    static constexpr double kLockedHold = 1.0;
    static constexpr float kLockedFadeTime = 0.2f;
    static constexpr float kBombPanelTime = 0.2f;
    // Where a closing notice's content slides to, below the centre.
    static constexpr engine::Vector3 kNoticeClosedPosition{0, -200, 0};
    static constexpr engine::Vector3 kBombPanelOpen{1, 1, 1};
    static constexpr engine::Vector3 kBombPanelClosed{1, 0, 0};

    // Opens the notice `panel` when it is hidden, closes it when it is shown; the choice is made once, at
    // the start. The notice holds the input (`hold`) while it is up. `count` is read when the label is
    // written, so a charge granted meanwhile shows.
    static engine::Routine Notice(engine::Ref<engine::GameObject> panel, engine::Ref<engine::Text> label,
                                  const int& count, InputHold hold);
    // Grows the ability-locked panel, holds it, fades it out and hides it.
    static engine::Routine AbilityLocked(engine::Ref<engine::GameObject> panel);
    // Stops `host`'s routine started under `name`, if any, and starts `routine` under that name.
    static void Restart(engine::Component& host, const std::string& name, engine::Routine routine);
    // Shows the bomb-phase panel and scales it toward `target` (open or closed).
    static engine::Routine ScaleBombPanel(engine::Ref<engine::GameObject> panel, engine::Vector3 target);
};

}  // namespace dice
