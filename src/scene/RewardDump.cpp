/*
 * Collects the reward loop's state as JSON from the game controller, the preference store, the
 * advertising and analytics managers and the time scale. A missing controller or manager gives
 * null for its section, and a missing store gives 0 for the stored flag, so the top-level keys
 * stay the same in every dump. The goal panel's labels are found by name at any depth of its tree.
 */
#include "scene/RewardDump.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "scene/GameStorage.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"

namespace dice {
namespace {

using nlohmann::ordered_json;

// Transform::Find looks at direct children only; the panel's labels sit deeper.
const engine::Transform* FindInTree(const engine::Transform& root, std::string_view name) {
    // Goes depth first: a child is compared before its own children, and the first match ends the
    // search. The root itself is not compared.
    for (const engine::Transform* child : root.children()) {
        if (child->gameObject().name() == name) return child;
        if (const engine::Transform* found = FindInTree(*child, name)) return found;
    }
    return nullptr;
}

ordered_json TextOf(const engine::GameObject& root, const char* name) {
    const engine::Transform* found = FindInTree(root.transform(), name);
    const engine::Text* text = found ? found->gameObject().GetComponent<engine::Text>() : nullptr;
    // Null means that the object or its text component is missing, whereas an empty label gives an
    // empty string.
    return text ? ordered_json(text->text) : ordered_json(nullptr);
}

// Searched by name through the panel's tree, so the dump does not follow the routines' child indices.
ordered_json GoalPanel(GameController& game) {
    const engine::GameObject* panel = game.scoreMarkUI.get();
    if (!panel) return nullptr;
    // The labels are read even while the panel is inactive, so "shown" has to be checked before
    // taking them as visible.
    return {{"shown", panel->activeSelf()},
            {"headline", TextOf(*panel, "scoreMarkHeadlineTxt")},
            {"goal", TextOf(*panel, "Score")},
            {"reward", TextOf(*panel, "scoreMarkRewardTxt")},
            {"announcing", game.scoreMarks().IsAnnouncing()}};
}

ordered_json Ads() {
    const AdManager* ads = AdManager::instance.get();
    if (!ads) return nullptr;
    ordered_json open = nullptr;
    // Stays null with no ad open; a kind other than Rewarded is written as "interstitial".
    if (ads->openAd()) open = *ads->openAd() == AdKind::Rewarded ? "rewarded" : "interstitial";
    return {{"provider", ads->provider() ? ordered_json(ads->provider()->name()) : ordered_json(nullptr)},
            {"rewardedLoaded", ads->IsRewardedLoaded()},
            {"interstitialLoaded", ads->IsInterstitialLoaded()},
            {"open", open},
            {"rewardType", AdManager::RewardTypeName(AdManager::rewardType)},
            {"isRewarded", ads->isRewarded},
            {"isSecondChanceRewarded", ads->isSecondChanceRewarded}};
}

ordered_json Analytics() {
    const AnalyticsManager* analytics = AnalyticsManager::instance.get();
    if (!analytics) return nullptr;
    ordered_json events = ordered_json::array();
    for (const AnalyticsEvent& event : analytics->recentEvents()) {
        // An event carries at most one parameter, so "params" holds one entry or is an empty
        // object.
        ordered_json params = ordered_json::object();
        if (event.parameter) params[event.parameter->first] = event.parameter->second;
        events.push_back({{"name", event.name}, {"params", params}});
    }
    return {
        {"collection", analytics->collectionEnabled()}, {"sent", analytics->sentCount()}, {"events", events}};
}

}  // namespace

ordered_json DumpRewards() {
    ordered_json rewards;
    GameController* game = GameController::instance.get();
    rewards["goalPanel"] = game ? GoalPanel(*game) : nullptr;
    const engine::PreferenceStore* store = GameStorage::preferences();
    // A missing store and a missing key both give 0, so this entry cannot tell them apart from a
    // stored 0.
    rewards["secondChance"] = store ? store->GetInt("SecondChance", 0) : 0;
    rewards["ads"] = Ads();
    rewards["timeScale"] = engine::Time::timeScale();
    rewards["analytics"] = Analytics();
    return rewards;
}

}  // namespace dice
