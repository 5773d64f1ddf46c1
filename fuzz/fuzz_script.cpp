// The headless runner's script reader with the game's own steps, over the real game scene: any text is
// run step by step or stops at the first bad line with its exit code, and never harms the game.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/Scene.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "scene/GameScene.h"
#include "scene/GameStorage.h"
#include "support/Fuzz.h"
#include "tools/RunnerSteps.h"

using dice::fuzz::Require;

namespace {

// One game for the whole run, over a data folder of its own, as the headless app sets it up.
struct Game {
    Game() {
        char pattern[] = "/tmp/dice-fuzz-script-XXXXXX";
        Require(::mkdtemp(pattern) != nullptr, "a data folder");
        folder = pattern;
        data = std::make_unique<engine::DataDirectory>(folder);
        data->Open();
        preferences = std::make_unique<engine::PreferenceStore>(*data);
        preferences->Load();
        dice::GameStorage::Bind(*data, *preferences);
        scene.SetBuilder(dice::BuildGameScene);
        scene.Load();
        runner = std::make_unique<engine::HeadlessRunner>(scene, platform);
        dice::RegisterGameRunner(*runner);
        // The file steps would write wherever a script says; here they only check their argument.
        for (const char* key : {"dump", "screenshot"}) {
            runner->AddStep(key, [key](const nlohmann::ordered_json& step) {
                return step[key].is_string() ? engine::StepResult::Ok()
                                             : engine::StepResult::Malformed("needs a file name");
            });
        }
    }
    ~Game() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::DataDirectory> data;
    std::unique_ptr<engine::PreferenceStore> preferences;
    engine::HeadlessPlatform platform;
    engine::Scene scene;
    std::unique_ptr<engine::HeadlessRunner> runner;
};

// Long waits are valid steps; they only make the run slow, so such inputs are left out.
bool WaitsLong(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto step = nlohmann::ordered_json::parse(line, nullptr, false);
        if (!step.is_object()) continue;
        for (const char* key : {"frames", "seconds"}) {
            const auto it = step.find(key);
            if (it != step.end() && it->is_number() && it->get<double>() > (key[0] == 'f' ? 120 : 2))
                return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dice::fuzz::QuietLog();
    static Game game;
    const std::string text(dice::fuzz::Text(data, size));
    if (WaitsLong(text)) return 0;
    std::istringstream script(text);
    std::ostringstream errors;
    const int code = game.runner->RunScript(script, errors);
    Require(code == engine::HeadlessRunner::kExitOk || code == engine::HeadlessRunner::kExitFailed ||
                code == engine::HeadlessRunner::kExitMalformed,
            "one of the runner's exit codes");
    Require((code == engine::HeadlessRunner::kExitOk) == errors.str().empty(),
            "a stop says which line and why");
    return 0;
}
