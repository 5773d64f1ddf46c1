#pragma once

namespace engine {

class Scene;

// What the frame loop needs from the machine it runs on: the desktop window, the browser page or the
// headless runner.
class Platform {
public:
    virtual ~Platform() = default;

    // Before each frame: nothing but an event will change what the frame shows for that long (the scene's
    // routines are not due, a frame on screen stays as it is). A platform whose last frame showed nothing
    // new may wait for an event meanwhile instead of running frames that would change nothing.
    virtual void Rest(double /*seconds*/) {}
    // Reads pending events into Input and Screen.
    virtual void PollEvents() = 0;
    // Real seconds since the previous frame began.
    virtual double FrameSeconds() = 0;
    virtual void Render(Scene& scene) = 0;
    virtual bool quitRequested() const { return false; }
};

}  // namespace engine
