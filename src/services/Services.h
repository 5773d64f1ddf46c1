#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "services/AdProvider.h"
#include "services/AnalyticsEvent.h"
#include "services/MessagingClient.h"

namespace dice {

class ScriptedAdNetwork;

// What the advertising and analytics managers connect to, bound once by the app (or a test) before the
// scene loads. Unbound, advertisements come from the local in-game card, analytics events stay in the
// manager's own list and messaging receives nothing.
class Services {
public:
    using AdProviderFactory = std::function<std::unique_ptr<AdProvider>()>;

    static void BindAds(AdProviderFactory factory, AdSettings settings = {});
    // Advertisements whose outcomes a script or a test decides.
    static void BindScriptedAds(std::shared_ptr<ScriptedAdNetwork> network);
    static void BindAnalytics(std::vector<std::shared_ptr<AnalyticsSink>> sinks,
                              std::shared_ptr<MessagingClient> messaging);
    // Back to the unbound state.
    static void Reset();

    // A new provider for an advertising manager that starts.
    static std::unique_ptr<AdProvider> MakeAdProvider();
    static const AdSettings& adSettings() { return state().adSettings; }
    // Null unless scripted advertisements are bound.
    static ScriptedAdNetwork* scriptedAds() { return state().scripted.get(); }
    static const std::vector<std::shared_ptr<AnalyticsSink>>& analyticsSinks() { return state().sinks; }
    static std::shared_ptr<MessagingClient> messaging();

private:
    struct State {
        AdProviderFactory adFactory;
        AdSettings adSettings;
        std::shared_ptr<ScriptedAdNetwork> scripted;
        std::vector<std::shared_ptr<AnalyticsSink>> sinks;
        std::shared_ptr<MessagingClient> messaging;
    };
    static State& state();
};

}  // namespace dice
