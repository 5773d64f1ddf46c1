/*
 * Works the tint out afresh from the current state whenever that state is set and on each Update,
 * so a change in a group above shows without any notification.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::setInteractable(bool interactable) {
    interactable_ = interactable;
    RefreshTint();
}

bool Button::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Graphic* Button::targetGraphic() const { return gameObject().GetComponent<Graphic>(); }

void Button::OnEnable() { RefreshTint(); }

void Button::OnDisable() {
    pressed_ = false;
    // A switched-off button is not drawn as unusable: it just stops being a button.
    if (Graphic* graphic = targetGraphic()) graphic->setStateTint(kNormalTint);
}

void Button::Update() { RefreshTint(); }

void Button::SetPressed(bool pressed) {
    pressed_ = pressed;
    RefreshTint();
}

void Button::RefreshTint() {
    Graphic* graphic = targetGraphic();
    // Without the active check, a change made while the button is off would paint the disabled
    // tint over the normal one OnDisable left.
    if (!graphic || !isActiveAndEnabled()) return;
    // Unusable wins over pressed.
    graphic->setStateTint(!IsInteractable() ? kDisabledTint : (pressed_ ? kPressedTint : kNormalTint));
}

}  // namespace engine
