/*
 * Chooses the advertising and analytics back ends for a run and hands them to Services. The --ads
 * mode picks how a scripted network answers load requests; in a browser build the page's own
 * network may be bound after that. Analytics get one sink, either the page's or a file writer
 * given the data folder.
 */
#include "app/AppServices.h"

#include <memory>
#include <vector>

#include "app/AppOptions.h"
#include "services/JsonLinesAnalyticsSink.h"
#include "services/ScriptedAdNetwork.h"
#include "services/Services.h"

#ifdef __EMSCRIPTEN__
#include "engine/log/Log.h"
#include "services/WebAdConfig.h"
#include "services/WebAdProvider.h"
#include "services/WebAnalyticsSink.h"
#endif

namespace dice {

void BindAppServices(const AppOptions& options, const std::filesystem::path& dataDir) {
    using LoadOutcome = ScriptedAdNetwork::LoadOutcome;
    // The mode "local" matches none of these three tests, so no scripted network is bound for it.
    if (options.ads == "none")
        Services::BindScriptedAds(std::make_shared<ScriptedAdNetwork>(LoadOutcome::Pending));
    if (options.ads == "fail")
        Services::BindScriptedAds(std::make_shared<ScriptedAdNetwork>(LoadOutcome::Failed));
    if (options.ads == "script")
        Services::BindScriptedAds(std::make_shared<ScriptedAdNetwork>(LoadOutcome::Loaded));
#ifdef __EMSCRIPTEN__
    // No command line in the browser: the page's network when it has one and the build configures it.
    (void)dataDir;
    // Both the page's network and a readable configuration are needed; if either is missing, no
    // web provider is bound here.
    if (WebAdProvider::Available()) {
        if (std::optional<WebAdConfig> config = WebAdConfig::Read()) {
            Services::BindAds([] { return std::make_unique<WebAdProvider>(); }, config->settings);
            engine::Log::Info(config->testMode ? "Web advertisements in test mode" : "Web advertisements");
        }
    }
    Services::BindAnalytics({std::make_shared<WebAnalyticsSink>()}, nullptr);
#else
    std::vector<std::shared_ptr<AnalyticsSink> > sinks{std::make_shared<JsonLinesAnalyticsSink>(dataDir)};
    Services::BindAnalytics(std::move(sinks), nullptr);
#endif
}

}  // namespace dice
