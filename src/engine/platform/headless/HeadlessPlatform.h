#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/platform/Platform.h"
#include "engine/render/FrameGate.h"
#include "engine/render/SoftwareScreen.h"
#include "engine/state/Touch.h"

namespace engine {

// No window and a fixed clock: every frame lasts exactly one step, touches come from a queue, and
// frames are drawn only when a screenshot asks for one, so tests, the bot and benchmarks stay cheap and
// deterministic.
class HeadlessPlatform : public Platform {
public:
    static constexpr double kDefaultStep = 1.0 / 60.0;
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    // Sets the Screen to the default size.
    HeadlessPlatform();

    double step() const { return step_; }
    // Steps that are not positive are ignored.
    void SetStep(double seconds);
    // A kept screen is made anew at the new size.
    void SetScreenSize(int width, int height);
    // From now on the frames go onto a screen of the Screen's size kept in memory, as onto a window:
    // each drawn only when it shows something new. For tests of what a player sees frame by frame.
    void KeepScreen();
    // The frames the kept screen has drawn so far.
    int framesDrawn() const { return framesDrawn_; }
    // What the kept screen shows; nothing without one.
    std::optional<Image> ScreenPixels();

    // The touches of the next frame; a frame without queued touches has none.
    void QueueTouch(const Touch& touch);
    // The next rendered frame is written to the file.
    void RequestScreenshot(std::filesystem::path file);
    // Renders the scene as it stands to a PNG of the Screen's size; false (logged) on failure.
    bool SaveScreenshot(Scene& scene, const std::filesystem::path& file) const;

    void PollEvents() override;
    double FrameSeconds() override { return step_; }
    void Render(Scene& scene) override;

private:
    double step_ = kDefaultStep;
    std::vector<Touch> queued_;
    std::optional<std::filesystem::path> screenshot_;
    bool drawnOnce_ = false;
    std::unique_ptr<SoftwareScreen> screen_;
    FrameGate frames_;
    int framesDrawn_ = 0;
};

}  // namespace engine
