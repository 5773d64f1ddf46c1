#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlTouchTracker.h"
#include "engine/render/FrameGate.h"
#include "engine/render/TextureWarmUp.h"

namespace engine {

class Renderer2D;

// The desktop window (and, compiled with Emscripten, the browser canvas): a resizable portrait window,
// a hardware renderer with a software fallback, the mouse or the touch screen as fingers, and frames
// paced to the target frame rate. A frame that would show what the screen shows is not drawn; while
// nothing changes, the desktop window waits for events between frames. On the desktop the art is made for
// the window's size, and made again from its files when the renderer loses its textures.
class SdlPlatform : public Platform {
public:
    static constexpr const char* kTitle = "Dice Merge";
    static constexpr int kDefaultWidth = 450;
    static constexpr int kDefaultHeight = 800;
    // Components may change what is drawn in their updates without a routine being due: a resting window
    // still runs a frame this often.
    static constexpr double kLongestRest = 0.1;

    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    enum class OpenResult { Opened, NoDisplay, Failed };

    // Initialises SDL video and opens the window with a renderer.
    OpenResult Open(int width = kDefaultWidth, int height = kDefaultHeight);
    // Why Open failed, when it did for a reason other than a missing display.
    const std::string& error() const { return error_; }
    // A message box for what stops the game before it has a window; waits until the player closes it.
    // Nothing shows where there is no display.
    static void ShowAlert(const std::string& text);

    // Waits for an event, up to kLongestRest, when the last frame drew nothing and no spare-time work
    // is left (not in a browser, which calls each frame itself).
    void Rest(double seconds) override;
    void PollEvents() override;
    // Real seconds since the previous frame began, after waiting out what is left of the frame when
    // the display does not pace it (not in a browser, which paces frames itself).
    double FrameSeconds() override;
    void Render(Scene& scene) override;
    bool quitRequested() const override { return quitRequested_; }

private:
    bool CreateRenderer();
    void HandleWindowEvent(const SDL_WindowEvent& event);
    // Whether the event takes away what the window shows.
    static bool LosesFrame(const SDL_Event& event);
    void UpdateSizes();
    void FitArtToScreen();
    void WaitForFrameTime(double targetSeconds) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Renderer2D> renderer2D_;
    FrameGate frames_;
    // From the first frame drawn whole on, so they never delay that one: the warm-up, then IdleWork in
    // the frames where the warm-up made no texture.
    TextureWarmUp warmUp_;
    bool shownWhole_ = false;
    // Whether the last frame left the warm-up and the idle work nothing to do.
    bool spareTimeIdle_ = false;
    SdlTouchTracker touches_;
    uint64_t lastFrameCounter_ = 0;
    // Pixels of art per pixel of its files, for the largest the window has been.
    [[maybe_unused]] float artScale_ = 0;
    bool videoInitialised_ = false;
    bool quitRequested_ = false;
    std::string error_;
};

}  // namespace engine
