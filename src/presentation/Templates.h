#pragma once

#include "engine/core/Scene.h"

namespace engine {
struct Sprite;
}

namespace dice {

// The object trees the catalogue and the scene instantiate. Each call returns a fresh template; each
// instantiation builds a new tree.
class Templates {
public:
    // Tagged "Dice": body renderer and Dice component on the root (order 1), child 0 "Face" showing the
    // level-1 face named "One" (order 2), child 1 "Snow" with no sprite (order 3).
    static engine::Template DicePrefab();
    // The bomb of the Bomb power-up and of the continue: a bomb sprite with a sparking fuse.
    static engine::Template Bomb();
    // A burst of shards where a die breaks.
    static engine::Template DiceBreakParticle();
    // A theme preview for the theme panel: an image filling the object it is put under.
    static engine::Template DicePreview(const engine::Sprite* preview);
};

}  // namespace dice
