#include "app/AppServices.h"

#include <memory>
#include <vector>

#include "app/AppOptions.h"
#include "services/JsonLinesAnalyticsSink.h"
#include "services/ScriptedAdNetwork.h"
#include "services/Services.h"

namespace dice {

void BindAppServices(const AppOptions& options, const std::filesystem::path& dataDir) {
    using LoadOutcome = ScriptedAdNetwork::LoadOutcome;
    if (options.ads == "none")
        Services::BindScriptedAds(std::make_shared<ScriptedAdNetwork>(LoadOutcome::Pending));
    if (options.ads == "fail")
        Services::BindScriptedAds(std::make_shared<ScriptedAdNetwork>(LoadOutcome::Failed));
    if (options.ads == "script")
        Services::BindScriptedAds(std::make_shared<ScriptedAdNetwork>(LoadOutcome::Loaded));
    std::vector<std::shared_ptr<AnalyticsSink>> sinks{std::make_shared<JsonLinesAnalyticsSink>(dataDir)};
    Services::BindAnalytics(std::move(sinks), nullptr);
}

}  // namespace dice
