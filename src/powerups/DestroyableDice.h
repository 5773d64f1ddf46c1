#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/state/Touch.h"

namespace dice {

// Makes a board die pickable during the bomb phase. It comes and goes with the phase, together with
// a circle collider on the same die; while enabled it listens for the end of every touch, and the die
// pulses, so the player sees which dice the bomb can take.
class DestroyableDice : public engine::Component {
public:
    // Starts the die's destruction when the finger lifts over this die's collider.
    void OnTouchUp(engine::Touch eventData);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Pulse();

    // The die's own size, which it gets back when the phase ends.
    engine::Vector3 restScale_ = engine::Vector3::one();
};

}  // namespace dice
