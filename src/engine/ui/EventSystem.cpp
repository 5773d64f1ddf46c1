/*
 * Turns the first touch into button presses and clicks, at most once per frame, whether Update or
 * IsPointerOverUI asks first. The touch phase picks the step: Begin remembers the button under the
 * finger, Hold keeps its pressed look current, and End decides on the click. Every way a press can
 * finish goes through Release, which clears the look and the remembered button.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool EventSystem::IsPointerOverUI() {
    if (isActiveAndEnabled()) ServeFrame();
    return pointerOverUI_;
}

Graphic* EventSystem::Raycast(Vector2 screenPoint) {
    graphics_.Collect(scene());
    return graphics_.Raycast(screenPoint);
}

void EventSystem::OnEnable() { current_ = this; }

void EventSystem::OnDisable() {
    // Another event system may have been enabled since; its registration must stay.
    if (current_ == this) current_ = nullptr;
    Release();
    pointerOverUI_ = false;
}

void EventSystem::Update() { ServeFrame(); }

void EventSystem::ServeFrame() {
    if (servedFrame_ == Time::frameCount()) return;
    // Marked before the work starts, so a click listener that calls IsPointerOverUI does not serve
    // the same touch again.
    servedFrame_ = Time::frameCount();
    if (Input::touchCount() == 0) {
        // A touch that vanished without ending (focus lost) releases without a click.
        Release();
        pointerOverUI_ = false;
        return;
    }
    const Touch touch = Input::GetTouch(0);
    switch (touch.phase) {
        case TouchPhase::Began:
            Begin(touch.position);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            Hold(touch.position);
            break;
        case TouchPhase::Ended:
            End(touch.position);
            break;
        case TouchPhase::Canceled:
            Release();
            break;
    }
}

void EventSystem::Begin(Vector2 screenPoint) {
    Release();
    Graphic* hit = Raycast(screenPoint);
    pointerOverUI_ = hit != nullptr;
    pressed_ = hit ? ButtonOf(hit->gameObject()) : nullptr;
    // An unusable button is remembered but not shown as pressed. If it becomes usable while held,
    // Hold shows it pressed and End can click it.
    if (Button* button = pressed_.get()) button->SetPressed(button->IsInteractable());
}

void EventSystem::Hold(Vector2 screenPoint) {
    if (Button* button = pressed_.get())
        button->SetPressed(button->IsInteractable() && IsOverPressed(screenPoint));
}

void EventSystem::End(Vector2 screenPoint) {
    Button* button = pressed_.get();
    // Decided before Release, which clears the remembered button that IsOverPressed compares with.
    // The listeners run last, so they already see the button up and no press in progress.
    const bool click = button && button->IsInteractable() && IsOverPressed(screenPoint);
    Release();
    if (click) button->onClick().Invoke();
}

void EventSystem::Release() {
    if (Button* button = pressed_.get()) button->SetPressed(false);
    pressed_ = nullptr;
}

bool EventSystem::IsOverPressed(Vector2 screenPoint) {
    Graphic* hit = Raycast(screenPoint);
    // Compares buttons, not graphics, so sliding from a button's background onto its label still
    // counts as over it.
    return hit && ButtonOf(hit->gameObject()) == pressed_.get();
}

Button* EventSystem::ButtonOf(GameObject& object) {
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        // A disabled button is passed over, and the search goes on to its ancestors.
        if (auto* button = t->gameObject().GetComponent<Button>(); button && button->isActiveAndEnabled()) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace engine
