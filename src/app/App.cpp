#include "app/App.h"

#include <chrono>
#include <iostream>
#include <string>

#include "engine/assets/AssetPaths.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/FrameLoop.h"
#include "engine/log/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/random/Random.h"
#include "engine/render/SceneRenderer.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/UIRenderer.h"
#include "scene/GameStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace dice {

namespace {

void SeedRandom(const AppOptions& options) {
    const auto seed = options.seed.value_or(
        static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    engine::Random::InitState(seed);
    // A bug report that names the seed can be replayed headless with --seed.
    engine::Log::Info("Seed " + std::to_string(seed));
}

#ifdef __EMSCRIPTEN__
void WebFrame(void* loop) { static_cast<engine::FrameLoop*>(loop)->Frame(); }
#endif

}  // namespace

int App::Run(std::span<const char* const> args) {
    std::string error;
    const std::optional<AppOptions> options = AppOptions::Parse(args, error);
    if (!options) {
        std::cerr << "dicegame: " << error << "\n" << AppOptions::kUsage;
        return kExitUsage;
    }
    if (options->help) {
        std::cout << AppOptions::kUsage;
        return kExitOk;
    }
    SeedRandom(*options);
    if (options->assets) engine::AssetPaths::SetRoot(*options->assets);

    engine::DataDirectory data(options->dataDir.value_or(engine::DataDirectory::DefaultPath()));
    data.Open();
    engine::PreferenceStore preferences(data);
    preferences.Load();
    GameStorage::Bind(data, preferences);

    engine::UIRenderer ui;
    engine::SceneRenderer::SetOverlay(&ui);
    engine::Scene scene;
    scene.SetBuilder(game_.buildScene);
    return options->headless ? RunHeadless(scene, *options) : RunDesktop(scene, *options);
}

int App::RunDesktop(engine::Scene& scene, [[maybe_unused]] const AppOptions& options) {
    engine::SdlPlatform platform;
    switch (platform.Open()) {
        case engine::SdlPlatform::OpenResult::Opened:
            break;
        case engine::SdlPlatform::OpenResult::NoDisplay:
            std::cerr << kNoDisplay << "\n";
            return kExitFailed;
        case engine::SdlPlatform::OpenResult::Failed:
            std::cerr << "Could not open the window: " << platform.error() << "\n";
            return kExitFailed;
    }
    engine::AudioMixer::Get().OpenDevice();
    scene.Load();
    engine::FrameLoop loop(scene, platform);
#ifdef __EMSCRIPTEN__
    // The browser calls each frame; this never returns, so the locals above stay alive.
    emscripten_set_main_loop_arg(&WebFrame, &loop, 0, 1);
#else
    for (int frame = 0; !platform.quitRequested() && (!options.frames || frame < *options.frames); ++frame) {
        loop.Frame();
    }
#endif
    engine::AudioMixer::Get().CloseDevice();
    return kExitOk;
}

int App::RunHeadless(engine::Scene& scene, const AppOptions& options) {
    engine::HeadlessPlatform platform;
    platform.SetScreenSize(options.width, options.height);
    scene.Load();
    engine::HeadlessRunner runner(scene, platform);
    if (game_.extendRunner) game_.extendRunner(runner);
    if (options.bot && game_.runBot) {
        // Every save logs a line; the bot's own figures are what the console is for here.
        engine::Log::SetConsoleEnabled(false);
        return game_.runBot(runner, *options.bot);
    }

    if (options.script) {
        const int code = runner.RunScriptFile(*options.script, std::cerr);
        if (code != engine::HeadlessRunner::kExitOk) return code;
    }
    runner.RunFrames(options.frames.value_or(0));
    if (options.dump && !runner.WriteDump(*options.dump)) {
        std::cerr << "could not write " << options.dump->string() << "\n";
        return kExitFailed;
    }
    if (options.screenshot && !runner.WriteScreenshot(*options.screenshot)) return kExitFailed;
    return kExitOk;
}

}  // namespace dice
