#pragma once

namespace dice {

// Every animation of the game steps, then waits this long in real time; its progress is counted in
// scaled frame time, so animations stand still while time is scaled to 0.
inline constexpr double kAnimationTick = 0.01;

}  // namespace dice
