#include "services/Services.h"

#include "services/LocalAdProvider.h"
#include "services/ScriptedAdNetwork.h"

namespace dice {

Services::State& Services::state() {
    static State bound;
    return bound;
}

void Services::BindAds(AdProviderFactory factory, AdSettings settings) {
    state().adFactory = std::move(factory);
    state().adSettings = std::move(settings);
    state().scripted.reset();
}

void Services::BindScriptedAds(std::shared_ptr<ScriptedAdNetwork> network) {
    BindAds([network] { return std::make_unique<ScriptedAdProvider>(network); });
    // This must follow BindAds, which clears the scripted pointer. The factory has its own copy of
    // the shared pointer, so every provider it makes drives the same network.
    state().scripted = std::move(network);
}

void Services::BindAnalytics(std::vector<std::shared_ptr<AnalyticsSink>> sinks,
                             std::shared_ptr<MessagingClient> messaging) {
    state().sinks = std::move(sinks);
    state().messaging = std::move(messaging);
}

void Services::Reset() { state() = State{}; }

std::unique_ptr<AdProvider> Services::MakeAdProvider() {
    if (state().adFactory) return state().adFactory();
    return std::make_unique<LocalAdProvider>();
}

std::shared_ptr<MessagingClient> Services::messaging() {
    // The local client: no messaging service, nothing is ever received.
    if (!state().messaging) state().messaging = std::make_shared<MessagingClient>();
    return state().messaging;
}

}  // namespace dice
