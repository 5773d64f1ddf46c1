#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicList.h"

namespace engine {

// Serves the UI from the first touch. A press that begins goes to the topmost raycast target under
// the finger (see GraphicList) and to the Button on that object or its nearest ancestor; the button
// clicks when the finger lifts with its topmost target still inside the button's object and the button
// usable. A canceled touch never clicks. One per scene.
class EventSystem : public Component {
public:
    // The event system enabled last, while it stays enabled; nullptr otherwise.
    static EventSystem* current() { return current_.get(); }

    // Whether the current press began on a UI raycast target: true from the frame the touch began to
    // the frame it ended or was canceled. The first call in a frame serves that frame's touch, so the
    // answer does not depend on whether the asker updates before or after the event system.
    bool IsPointerOverUI();

    // The topmost raycast target under a screen point (pixels, bottom-left origin), or nullptr.
    Graphic* Raycast(Vector2 screenPoint);
    // The button the current press began on, while the press lasts.
    Button* pressedButton() const { return pressed_.get(); }
    // The enabled Button on the object or its nearest ancestor that has one: the button a press there
    // belongs to.
    static Button* ButtonOf(GameObject& object);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ServeFrame();
    void Begin(Vector2 screenPoint);
    void Hold(Vector2 screenPoint);
    void End(Vector2 screenPoint);
    void Release();
    bool IsOverPressed(Vector2 screenPoint);
    static inline Ref<EventSystem> current_;

    GraphicList graphics_;
    Ref<Button> pressed_;
    bool pointerOverUI_ = false;
    uint64_t servedFrame_ = UINT64_MAX;
};

}  // namespace engine
