#pragma once

namespace engine {
class Scene;
}

namespace dice {

// A stand-in scene that shows the engine works end to end: a camera, a die sprite, a title label and
// a "Play" button that logs "Play clicked".
void BuildTestScene(engine::Scene& scene);

}  // namespace dice
