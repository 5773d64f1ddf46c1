#pragma once

namespace engine {

class Scene;

// What the frame loop needs from the machine it runs on: the desktop window, the browser page or the
// headless runner.
class Platform {
public:
    virtual ~Platform() = default;

    // Reads pending events into Input and Screen.
    virtual void PollEvents() = 0;
    // Real seconds since the previous frame began.
    virtual double FrameSeconds() = 0;
    virtual void Render(Scene& scene) = 0;
    virtual bool quitRequested() const { return false; }
};

}  // namespace engine
