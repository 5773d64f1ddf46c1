#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/platform/Platform.h"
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
    void SetScreenSize(int width, int height);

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
};

}  // namespace engine
