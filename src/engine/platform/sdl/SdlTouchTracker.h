#pragma once

#include <SDL.h>

#include <span>
#include <vector>

#include "engine/state/Touch.h"

namespace engine {

// Turns SDL's pointer events into the engine's touches, one set per frame. The left mouse button is
// the first finger; on a touch screen each finger counts once (SDL's mouse events made from touches
// are ignored). Positions are drawable pixels with the origin at the bottom left.
class SdlTouchTracker {
public:
    // Window size in points (mouse coordinates) and drawable size in pixels; they differ on high-DPI
    // screens.
    void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    void Handle(const SDL_Event& event);
    // Every finger still down is canceled (the window lost focus mid-press).
    void CancelAll();
    // Ends every finger of the touch screen that is not in `stillDown`, the fingers the page still has
    // on the screen: its lift went somewhere SDL does not listen. The mouse is not a finger of the
    // screen and stays; fingers in the list that SDL never reported (begun outside the window) are not
    // made up.
    void ReleaseFingersNotIn(std::span<const SDL_FingerID> stillDown);

    // The touches of the frame that begins: a finger that went down reports Began, then Moved or
    // Stationary, and Ended or Canceled once. A press and release between two frames still reports
    // Began, and Ended in the next frame, so a quick click is never lost.
    std::span<const Touch> NextFrame();

private:
    static constexpr SDL_FingerID kMouseKey = -1;

    struct Finger {
        SDL_FingerID key = 0;
        int fingerId = 0;
        Vector2 position;
        Vector2 reported;
        bool beganPending = true;
        bool released = false;
        bool canceled = false;
        // Ended or Canceled went out this frame; the finger leaves.
        bool reportedEnd = false;
    };

    Touch Report(Finger& finger);

    void Press(SDL_FingerID key, Vector2 position);
    void Move(SDL_FingerID key, Vector2 position);
    void Release(SDL_FingerID key, Vector2 position);
    Finger* Find(SDL_FingerID key);
    int FreeFingerId() const;
    Vector2 FromWindowPoint(int x, int y) const;
    Vector2 FromNormalised(float x, float y) const;

    std::vector<Finger> fingers_;
    std::vector<Touch> frame_;
    int windowWidth_ = 1;
    int windowHeight_ = 1;
    int pixelWidth_ = 1;
    int pixelHeight_ = 1;
};

}  // namespace engine
