#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Settings for a whole branch of the UI: the object it is on and everything below it. Groups nest by
// multiplying (alpha) or by any one switching off (interaction, raycasts). A disabled group has no
// effect.
class CanvasGroup : public Component {
public:
    // Multiplies the alpha of every graphic below it. An invisible branch still takes presses unless
    // blocksRaycasts is off.
    float alpha = 1;
    // Off makes every button below it unusable (and greyed).
    bool interactable = true;
    // Off lets presses pass through the branch to whatever lies below it.
    bool blocksRaycasts = true;

    // Whether every enabled group on the object and its ancestors allows interaction.
    static bool AllowsInteraction(const GameObject& object);
};

}  // namespace engine
