#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
}

namespace dice {

// The engine draws every canvas over the world, so the in-game background cannot be a canvas image
// behind the board. The game controller's background image therefore only carries the chosen sprite
// (it lies under no canvas); the backdrop draws that sprite with the sprite renderer of its own object,
// behind everything, covering the camera's whole view at the sprite's own aspect.
class Backdrop : public engine::Component {
public:
    engine::Ref<engine::ui::Image> source;

protected:
    void Start() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();
};

}  // namespace dice
