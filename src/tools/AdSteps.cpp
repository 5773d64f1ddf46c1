/*
 * Adds the "ad" step to the headless runner, translating its word into calls on the bound scripted
 * network. The word is checked first, then the network, then the action is carried out, so a
 * misspelt word is reported as malformed even when no network is bound.
 */
#include "tools/AdSteps.h"

#include <map>
#include <string>

#include "engine/platform/headless/HeadlessRunner.h"
#include "services/ScriptedAdNetwork.h"
#include "services/Services.h"

namespace dice {
namespace {

using engine::StepResult;
using LoadOutcome = ScriptedAdNetwork::LoadOutcome;

// Turns the network's answer into a step result; false there means nothing was showing.
StepResult Showing(bool found, const std::string& action) {
    return found ? StepResult::Ok()
                 : StepResult::Failed("\"ad\": \"" + action + "\" finds no advertisement showing");
}

}  // namespace

void AdSteps::Register(engine::HeadlessRunner& runner) {
    runner.AddStep("ad", [](const nlohmann::json& step) {
        const nlohmann::json& value = step["ad"];
        if (!value.is_string()) return StepResult::Malformed("\"ad\" takes a string");
        const std::string action = value.get<std::string>();
        static const std::map<std::string, LoadOutcome> loads{{"loaded", LoadOutcome::Loaded},
                                                              {"failed", LoadOutcome::Failed},
                                                              {"pending", LoadOutcome::Pending}};
        const bool known =
            loads.contains(action) || action == "earn" || action == "close" || action == "watch";
        if (!known)
            return StepResult::Malformed("\"ad\" takes loaded, failed, pending, earn, close or watch");
        ScriptedAdNetwork* network = Services::scriptedAds();
        if (!network) return StepResult::Failed("\"ad\" needs --ads script, none or fail");
        // Load words change a lasting setting and succeed whether or not an advertisement is
        // showing.
        if (const auto load = loads.find(action); load != loads.end()) {
            network->SetLoadOutcome(load->second);
            return StepResult::Ok();
        }
        if (action == "earn") return Showing(network->EarnReward(), action);
        if (action == "close") return Showing(network->Close(), action);
        // EarnReward answers true for a showing interstitial too, without raising a reward, so
        // "watch" works on both kinds. If nothing shows, the && stops before Close and the step
        // fails.
        return Showing(network->EarnReward() && network->Close(), action);
    });
}

}  // namespace dice
