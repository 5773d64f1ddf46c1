#pragma once

namespace engine {
class Scene;
}

namespace dice {

// Builds the one game scene: the camera, the backdrop, the board and its tile template, the holder with
// its rest position and markers, the components that run the game in their start-up order, and the
// canvas with every panel, label and button, wired to the game and settings controllers. Portrait, from
// 9:21 to 3:4.
void BuildGameScene(engine::Scene& scene);

}  // namespace dice
