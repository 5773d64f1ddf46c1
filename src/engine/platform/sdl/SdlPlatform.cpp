#include "engine/platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/IdleWork.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/web/PageTouches.h"
#include "engine/platform/web/WebArt.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Without a display SDL falls back to drivers that draw nowhere; a window there would run unseen until
// killed. They count only when asked for by name (SDL_VIDEODRIVER).
bool DrawsNowhere() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    return invisible && !SDL_GetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
    // Textures belong to the SDL renderer: release them before it goes.
    renderer2D_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SdlPlatform::OpenResult SdlPlatform::Open(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return OpenResult::NoDisplay;
    videoInitialised_ = true;
    if (DrawsNowhere()) return OpenResult::NoDisplay;
    // Everything is drawn in 2D, in order: a depth buffer would only be memory to allocate and clear.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_ || !CreateRenderer()) {
        error_ = SDL_GetError();
        return OpenResult::Failed;
    }
    renderer2D_ = std::make_unique<Renderer2D>(renderer_);
    PageTouches::Watch();
    UpdateSizes();
    return OpenResult::Opened;
}

void SdlPlatform::ShowAlert(const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, text.c_str(), nullptr);
}

bool SdlPlatform::CreateRenderer() {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_) return true;
    Log::Info(std::string("No hardware renderer (") + SDL_GetError() + "): drawing in software");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    return renderer_ != nullptr;
}

void SdlPlatform::Rest([[maybe_unused]] double seconds) {
#ifndef __EMSCRIPTEN__
    if (!frames_.resting() || !spareTimeIdle_) return;
    const double rest = std::min(seconds, kLongestRest);
    // The frame pacing waits out the rest of a frame anyway.
    const double frame = Time::targetFrameRate() > 0 ? 1.0 / Time::targetFrameRate() : 0.0;
    if (rest > frame) SDL_WaitEventTimeout(nullptr, static_cast<int>(rest * 1000.0));
#endif
}

bool SdlPlatform::LosesFrame(const SDL_Event& event) {
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) return true;
    return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED;
}

void SdlPlatform::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (LosesFrame(event)) frames_.Invalidate();
        switch (event.type) {
            case SDL_QUIT:
                quitRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(event.window);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The textures are gone with the renderer's device: each is made again from its file.
                renderer2D_->DropTextures();
                break;
            default:
                if (PageTouches::Is(event)) {
                    touches_.ReleaseFingersNotIn(PageTouches::Take());
                } else {
                    touches_.Handle(event);
                }
                break;
        }
#ifdef __EMSCRIPTEN__
        // Browsers keep sound off until the player touches the page: it opens at the first touch.
        if (event.type == SDL_FINGERDOWN || event.type == SDL_MOUSEBUTTONDOWN) AudioMixer::Get().Resume();
#endif
    }
    UpdateSizes();
    Input::SetTouches(touches_.NextFrame());
}

void SdlPlatform::HandleWindowEvent(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) touches_.CancelAll();
}

void SdlPlatform::UpdateSizes() {
    int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(renderer_, &pixelWidth, &pixelHeight);
    touches_.SetSizes(windowWidth, windowHeight, pixelWidth, pixelHeight);
    Screen::SetSize(pixelWidth, pixelHeight);
    FitArtToScreen();
}

void SdlPlatform::FitArtToScreen() {
#ifndef __EMSCRIPTEN__
    // The files are made for the canvas's reference screen, where the largest art is drawn at up to
    // 1.5 times its file's size; a smaller window draws all of it smaller, so its textures are made
    // smaller by as much, never so small that a draw enlarges them more than there. A window that grows
    // gets its art made anew, finer, in steps of an eighth so a window dragged larger does so a few
    // times only; one that shrinks keeps what it has rather than make it all again.
    constexpr float kLargestDraw = 1.5f;
    constexpr float kSteps = 8;
    const float scale = std::min(1.0f, std::ceil(kLargestDraw * Canvas::scaleFactor() * kSteps) / kSteps);
    if (scale <= artScale_) return;
    artScale_ = scale;
    SpriteLibrary::SetArtScale(scale);
    renderer2D_->DropTextures();
#endif
}

double SdlPlatform::FrameSeconds() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double target = Time::targetFrameRate() > 0 ? 1.0 / Time::targetFrameRate() : 0.0;
    if (lastFrameCounter_ == 0) {
        // The first frame has no predecessor; it counts as one frame at the target rate.
        lastFrameCounter_ = SDL_GetPerformanceCounter();
        return target;
    }
#ifndef __EMSCRIPTEN__
    WaitForFrameTime(target);
#endif
    const uint64_t now = SDL_GetPerformanceCounter();
    const double seconds = static_cast<double>(now - lastFrameCounter_) / frequency;
    lastFrameCounter_ = now;
    return seconds;
}

void SdlPlatform::WaitForFrameTime(double targetSeconds) const {
    // Vsync normally paces the frames; this covers displays faster than the target and renderers
    // without vsync.
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastFrameCounter_) / frequency;
    const double remaining = targetSeconds - elapsed;
    if (remaining > 0.001) SDL_Delay(static_cast<Uint32>(remaining * 1000.0));
}

void SdlPlatform::Render(Scene& scene) {
    if (frames_.Draw(scene, *renderer2D_)) {
        SDL_RenderPresent(renderer_);
#ifdef __EMSCRIPTEN__
        WebArt::FrameDrawn(frames_.whole());
#endif
    }
    const bool whole = frames_.whole();
    // A frame that made a texture has had its share of extra work: the idle work waits for the next.
    const bool madeTexture = shownWhole_ && warmUp_.Step(*renderer2D_) > 0;
    if (shownWhole_ && !madeTexture) IdleWork::Step();
    spareTimeIdle_ = shownWhole_ && !madeTexture && !IdleWork::pending();
    if (whole && !shownWhole_) renderer2D_->FramesShown();
    shownWhole_ = shownWhole_ || whole;
}

}  // namespace engine
