/*
 * Plays the part of a window for scripted runs. Touches collect in a queue until PollEvents hands
 * them over as one frame's set. Render then writes a requested screenshot, draws onto the kept
 * screen if there is one, and from the second frame on does a step of spare-time work.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include "engine/core/IdleWork.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform() { SetScreenSize(kDefaultWidth, kDefaultHeight); }

void HeadlessPlatform::SetStep(double seconds) {
    if (seconds > 0) step_ = seconds;
}

void HeadlessPlatform::SetScreenSize(int width, int height) {
    // The size goes to Screen first, because KeepScreen reads it back from there.
    Screen::SetSize(width, height);
    if (screen_) KeepScreen();
}

void HeadlessPlatform::KeepScreen() {
    screen_ = std::make_unique<SoftwareScreen>(Screen::width(), Screen::height());
    // The new screen shows nothing yet.
    frames_.Invalidate();
}

std::optional<Image> HeadlessPlatform::ScreenPixels() {
    if (!screen_ || !screen_->valid()) return std::nullopt;
    return screen_->Pixels();
}

void HeadlessPlatform::QueueTouch(const Touch& touch) { queued_.push_back(touch); }

void HeadlessPlatform::RequestScreenshot(std::filesystem::path file) { screenshot_ = std::move(file); }

bool HeadlessPlatform::SaveScreenshot(Scene& scene, const std::filesystem::path& file) const {
    return Screenshot::RenderToPng(scene, Screen::width(), Screen::height(), file);
}

void HeadlessPlatform::PollEvents() {
    Input::SetTouches(queued_);
    // Emptying the queue is what leaves the next frame without touches unless more are queued.
    queued_.clear();
}

void HeadlessPlatform::Render(Scene& scene) {
    if (screenshot_) {
        SaveScreenshot(scene, *screenshot_);
        // The request is dropped whether or not the write succeeded, so it is tried once.
        screenshot_.reset();
    }
    if (screen_ && screen_->valid() && frames_.Draw(scene, screen_->renderer())) ++framesDrawn_;
    // Every frame counts as drawn whole here: as on screen, spare-time work starts in the frame after the
    // first.
    if (drawnOnce_) IdleWork::Step();
    drawnOnce_ = true;
}

}  // namespace engine
