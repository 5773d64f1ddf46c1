/*
 * Keeps a list of fingers that mouse and touch events change as they arrive, and turns it into one
 * report per finger whenever NextFrame is called. In between, a press adds an entry, a move
 * overwrites its position and a release sets a flag. NextFrame derives each phase from the flags
 * and drops a finger once its end has been reported. Positions are converted as events arrive, so
 * SetSizes has to come first.
 */
#include "engine/platform/sdl/SdlTouchTracker.h"

#include <algorithm>

namespace engine {

void SdlTouchTracker::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // The window sizes are divisors in FromWindowPoint, so a size of 0 is raised to 1.
    windowWidth_ = std::max(1, windowWidth);
    windowHeight_ = std::max(1, windowHeight);
    pixelWidth_ = std::max(1, pixelWidth);
    pixelHeight_ = std::max(1, pixelHeight);
}

void SdlTouchTracker::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL repeats every finger as a mouse event; the finger events already count it.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                Press(kMouseKey, FromWindowPoint(event.button.x, event.button.y));
            } else {
                Release(kMouseKey, FromWindowPoint(event.button.x, event.button.y));
            }
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            Move(kMouseKey, FromWindowPoint(event.motion.x, event.motion.y));
            return;
        case SDL_FINGERDOWN:
            Press(event.tfinger.fingerId, FromNormalised(event.tfinger.x, event.tfinger.y));
            return;
        case SDL_FINGERMOTION:
            Move(event.tfinger.fingerId, FromNormalised(event.tfinger.x, event.tfinger.y));
            return;
        case SDL_FINGERUP:
            Release(event.tfinger.fingerId, FromNormalised(event.tfinger.x, event.tfinger.y));
            return;
        default:
            return;
    }
}

void SdlTouchTracker::CancelAll() {
    // A press the game has not seen yet is dropped rather than reported only to be canceled; a
    // finished click is kept.
    std::erase_if(fingers_, [](const Finger& f) { return f.beganPending && !f.released; });
    for (Finger& finger : fingers_) {
        if (!finger.released) finger.canceled = true;
    }
}

void SdlTouchTracker::ReleaseFingersNotIn(std::span<const SDL_FingerID> stillDown) {
    for (Finger& finger : fingers_) {
        const bool lifted = std::find(stillDown.begin(), stillDown.end(), finger.key) == stillDown.end();
        // Only the flag is set: a finger whose Began is still pending reports that first and ends
        // a frame later.
        if (finger.key != kMouseKey && lifted) finger.released = true;
    }
}

// The span views frame_, which the next call refills, so it must be used before then.
std::span<const Touch> SdlTouchTracker::NextFrame() {
    frame_.clear();
    for (Finger& finger : fingers_) frame_.push_back(Report(finger));
    std::erase_if(fingers_, [](const Finger& f) { return f.reportedEnd; });
    return frame_;
}

Touch SdlTouchTracker::Report(Finger& finger) {
    Touch touch;
    touch.fingerId = finger.fingerId;
    touch.position = finger.position;
    if (finger.beganPending) {
        touch.phase = TouchPhase::Began;
        finger.beganPending = false;
    } else {
        // Several moves in a frame make one delta: last reported at (100, 200), then moved to
        // (104, 200) and (110, 205), it is (10, 5).
        touch.deltaPosition = finger.position - finger.reported;
        if (finger.canceled || finger.released) {
            // Both flags can be set, since ReleaseFingersNotIn also marks canceled fingers;
            // Canceled then wins.
            touch.phase = finger.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            finger.reportedEnd = true;
        } else {
            touch.phase = touch.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
    }
    finger.reported = finger.position;
    return touch;
}

void SdlTouchTracker::Press(SDL_FingerID key, Vector2 position) {
    if (Finger* down = Find(key)) {
        // Two presses without a release in between: the release was lost (outside the window); a
        // press the game has not seen yet just moves, one it has seen ends and a new one begins.
        if (down->beganPending) {
            down->position = position;
            return;
        }
        down->released = true;
    }
    Finger finger;
    finger.key = key;
    // A finger ended above stays listed until its end is reported, so the new one gets a different
    // id: 0 can end in the frame where 1 begins.
    finger.fingerId = FreeFingerId();
    finger.position = position;
    finger.reported = position;
    fingers_.push_back(finger);
}

void SdlTouchTracker::Move(SDL_FingerID key, Vector2 position) {
    // No finger is found while the mouse button is up, so hovering makes no touch.
    if (Finger* finger = Find(key)) finger->position = position;
}

void SdlTouchTracker::Release(SDL_FingerID key, Vector2 position) {
    if (Finger* finger = Find(key)) {
        finger->position = position;
        finger->released = true;
    }
}

// Skips released and canceled fingers, which may still be listed under the same key. The pointer
// goes into fingers_ and holds only until an entry is added or removed.
SdlTouchTracker::Finger* SdlTouchTracker::Find(SDL_FingerID key) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [key](const Finger& f) { return f.key == key && !f.released && !f.canceled; });
    return it == fingers_.end() ? nullptr : &*it;
}

// The lowest id not in the list: with 0 and 2 taken it gives 1.
int SdlTouchTracker::FreeFingerId() const {
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.fingerId == id; }))
        ++id;
    return id;
}

// SDL counts y down from the top, hence the flip: with an 450x800 window and 900x1600 pixels,
// (100, 200) scales to (200, 400) and becomes (200, 1200).
Vector2 SdlTouchTracker::FromWindowPoint(int x, int y) const {
    const float px =
        static_cast<float>(x) * static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
    const float py =
        static_cast<float>(y) * static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
    return {px, static_cast<float>(pixelHeight_) - py};
}

// Takes fractions of the window: (0.25, 0.25) at 900x1600 pixels gives (225, 1200).
Vector2 SdlTouchTracker::FromNormalised(float x, float y) const {
    return {x * static_cast<float>(pixelWidth_),
            static_cast<float>(pixelHeight_) - y * static_cast<float>(pixelHeight_)};
}

}  // namespace engine
