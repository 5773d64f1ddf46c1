#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/ButtonClickedEvent.h"

namespace engine {

class Graphic;

// Clicks when a press that began on it lifts over it (the EventSystem decides). It shows its state on
// the Graphic of its own object: darker while pressed, greyed and half transparent while it cannot be
// used.
class Button : public Component {
public:
    static constexpr Color kNormalTint{1, 1, 1, 1};
    static constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1};
    static constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    // Interactable, enabled, active, and no CanvasGroup above it has interaction switched off. Only
    // then does it click.
    bool IsInteractable() const;
    // Held down by a press that is still over it.
    bool pressed() const { return pressed_; }

    ButtonClickedEvent& onClick() { return onClick_; }

    // The Graphic on the same object that shows the state; nullptr without one.
    Graphic* targetGraphic() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Picks up CanvasGroup changes made by other components.
    void Update() override;

private:
    friend class EventSystem;
    void SetPressed(bool pressed);
    void RefreshTint();

    ButtonClickedEvent onClick_;
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
