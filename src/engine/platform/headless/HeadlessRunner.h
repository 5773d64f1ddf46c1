#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/StateDump.h"
#include "engine/platform/headless/StepResult.h"
#include "engine/state/Touch.h"

namespace engine {

class HeadlessPlatform;
class Scene;

// Drives a scene frame by frame on the headless platform from a JSON Lines script, one step a line:
//   {"frames": N}  {"seconds": S}  {"touch": PHASE, "world": [x, y] | "screen": [px, py]}
//   {"tap": NAME}  {"dump": FILE}  {"screenshot": FILE}
// The game adds steps of its own and sections of the state dump. Steps run in order; the first bad one
// stops the run.
class HeadlessRunner {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailed = 1;
    static constexpr int kExitMalformed = 2;
    // No step comes near it (a path is at most 4096 bytes); a longer line is refused as it is read, so a
    // script without line breaks cannot fill the memory.
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;

    using StepHandler = std::function<StepResult(const nlohmann::ordered_json& step)>;
    using DumpSection = StateDump::Section;

    HeadlessRunner(Scene& scene, HeadlessPlatform& platform);

    // A step named by `key`; `parameters` are the other keys its line may carry. A later registration
    // of the same key replaces the earlier one.
    void AddStep(std::string key, StepHandler handler, std::vector<std::string> parameters = {});
    // Added to the dump after the base state, in registration order; the same key replaces.
    void AddDumpSection(std::string key, DumpSection section);

    // Runs every line; on the first bad one (or one longer than kMaxLineBytes) writes "script line N: why"
    // to `errors` and returns its exit code.
    int RunScript(std::istream& script, std::ostream& errors);
    // From a regular file or a pipe; anything else (a device, a folder) is refused as malformed.
    int RunScriptFile(const std::filesystem::path& file, std::ostream& errors);

    // Called after every frame the runner runs, those inside multi-frame steps included, so a test can
    // watch each one; an empty function removes it.
    void SetFrameListener(std::function<void()> listener) { frameListener_ = std::move(listener); }

    // Helpers for step handlers.
    void RunFrames(int count);
    // One touch of finger 0 lasting one frame, at a screen point (pixels, bottom-left origin).
    void Touch(TouchPhase phase, Vector2 screen);
    nlohmann::ordered_json Dump() const { return state_.Build(); }
    bool WriteDump(const std::filesystem::path& file) const;
    bool WriteScreenshot(const std::filesystem::path& file);

    Scene& scene() const { return scene_; }
    // The dump's builder, for whatever else shows the same state (the web page's test hook).
    StateDump& state() { return state_; }
    HeadlessPlatform& platform() const { return platform_; }

private:
    struct Step {
        StepHandler handler;
        std::vector<std::string> parameters;
    };

    StepResult RunLine(const std::string& line);
    StepResult Dispatch(const nlohmann::ordered_json& step);
    void AddBuiltInSteps();
    StepResult Frames(const nlohmann::ordered_json& step);
    StepResult Seconds(const nlohmann::ordered_json& step);
    StepResult TouchStep(const nlohmann::ordered_json& step);
    StepResult Tap(const nlohmann::ordered_json& step);
    StepResult DumpStep(const nlohmann::ordered_json& step) const;
    StepResult ScreenshotStep(const nlohmann::ordered_json& step);

    Scene& scene_;
    HeadlessPlatform& platform_;
    FrameLoop loop_;
    std::map<std::string, Step, std::less<>> steps_;
    StateDump state_;
    Vector2 lastTouch_;
    std::function<void()> frameListener_;
};

}  // namespace engine
