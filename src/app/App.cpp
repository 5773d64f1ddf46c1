#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/AppServices.h"
#include "engine/assets/AssetPaths.h"
#include "engine/audio/AudioMixer.h"
#include "engine/log/Log.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/web/PageTimeline.h"
#include "engine/random/Random.h"
#include "engine/render/SceneRenderer.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/UIRenderer.h"
#include "scene/GameStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/platform/StateDump.h"
#include "engine/platform/web/WebArt.h"
#include "engine/platform/web/WebState.h"
#include "engine/platform/web/WebStorage.h"
#else
// The headless runner reports to a stream; the page, which has no runner, keeps the streams out.
#include <iostream>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/headless/HeadlessRunner.h"
#endif

namespace dice {

// What one run of the game uses besides its platform.
struct App::Session {
    explicit Session(std::filesystem::path dataDir) : data(std::move(dataDir)), preferences(data) {}

    engine::DataDirectory data;
    engine::PreferenceStore preferences;
    engine::UIRenderer ui;
    engine::Scene scene;
};

namespace {

void SeedRandom(const AppOptions& options) {
    const auto seed = options.seed.value_or(
        static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    engine::Random::InitState(seed);
    // A bug report that names the seed can be replayed headless with --seed.
    engine::Log::Info("Seed " + std::to_string(seed));
}

#ifdef __EMSCRIPTEN__
// What the browser's frames use, kept for the page's lifetime.
struct WebPage {
    engine::StateDump state;
    std::unique_ptr<engine::SdlPlatform> platform;
    engine::FrameLoop loop;
};

void WebFrame(void* page) { static_cast<WebPage*>(page)->loop.Frame(); }
#endif

}  // namespace

int App::Run(std::span<const char* const> args) {
    engine::PageTimeline::Mark("main");
    std::string error;
    const std::optional<AppOptions> options = AppOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "dicegame: %s\n%s", error.c_str(), AppOptions::kUsage);
        return kExitUsage;
    }
    if (options->help) {
        std::fputs(AppOptions::kUsage, stdout);
        return kExitOk;
    }
    SeedRandom(*options);
    if (options->assets) engine::AssetPaths::SetRoot(*options->assets);

    // In the browser the frames run after this call has handed control back to the page (RunDesktop), so
    // the session lives on the heap; it is never freed there.
    auto session = std::make_unique<Session>(options->dataDir.value_or(engine::DataDirectory::DefaultPath()));
    session->data.Open();
    if (session->data.heldElsewhere()) {
        // Both games would write the same saves, each replacing the other's: this one leaves, touching
        // nothing.
        const std::string line = "The game is already open with the data folder " +
                                 session->data.path().string() + "; close it before starting another";
        engine::Log::Error(line);
        if (!options->headless) engine::SdlPlatform::ShowAlert(line);
        return kExitAlreadyOpen;
    }
#ifdef __EMSCRIPTEN__
    engine::WebStorage::Attach(session->data);
    engine::WebArt::Use();
#endif
    // Play never waits for the disk; a headless script runs the same frame for frame on any disk.
    session->data.SetFrameEndWaits(options->headless && !options->bot);
    session->preferences.Load();
    GameStorage::Bind(session->data, session->preferences);
    BindAppServices(*options, session->data.path());

    engine::SceneRenderer::SetOverlay(&session->ui);
    session->scene.SetBuilder(game_.buildScene);
#ifdef __EMSCRIPTEN__
    // The page always has its canvas: the headless runner, its scripts and screenshots stay out of the
    // download.
    return RunDesktop(*session, *options);
#else
    return options->headless ? RunHeadless(*session, *options) : RunDesktop(*session, *options);
#endif
}

int App::RunDesktop(Session& session, [[maybe_unused]] const AppOptions& options) {
    auto platform = std::make_unique<engine::SdlPlatform>();
    switch (platform->Open()) {
        case engine::SdlPlatform::OpenResult::Opened:
            break;
        case engine::SdlPlatform::OpenResult::NoDisplay:
            std::fprintf(stderr, "%s\n", kNoDisplay);
            return kExitFailed;
        case engine::SdlPlatform::OpenResult::Failed:
            std::fprintf(stderr, "Could not open the window: %s\n", platform->error().c_str());
            return kExitFailed;
    }
    engine::PageTimeline::Mark("window");
#ifndef __EMSCRIPTEN__
    // A browser lets sound start only at the player's first touch, where the platform opens it.
    engine::AudioMixer::Get().OpenDevice();
#endif
    session.scene.Load();
    engine::PageTimeline::Mark("scene");
#ifdef __EMSCRIPTEN__
    // The browser calls each frame. Handing control back to it unwinds this stack without destructors
    // and frees it for reuse, so what the frames use lives on the heap for the page's lifetime.
    engine::SdlPlatform& screen = *platform;
    auto* page = new WebPage{engine::StateDump(session.scene), std::move(platform),
                             engine::FrameLoop(session.scene, screen)};
    if (game_.extendDump) game_.extendDump(page->state);
    engine::WebState::Export(session.scene, [page] { return page->state.Build(); });
    emscripten_set_main_loop_arg(&WebFrame, page, 0, 1);
#else
    engine::FrameLoop loop(session.scene, *platform);
    for (int frame = 0; !platform->quitRequested() && (!options.frames || frame < *options.frames); ++frame) {
        loop.Frame();
    }
#endif
    engine::AudioMixer::Get().CloseDevice();
    return kExitOk;
}

#ifndef __EMSCRIPTEN__
int App::RunHeadless(Session& session, const AppOptions& options) {
    engine::HeadlessPlatform platform;
    platform.SetScreenSize(options.width, options.height);
    session.scene.Load();
    engine::HeadlessRunner runner(session.scene, platform);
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
#endif

}  // namespace dice
