#include "services/AnalyticsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "services/MessagingClient.h"
#include "services/Services.h"

namespace dice {

void AnalyticsManager::Awake() {
    if (instance) {
        // The copy of a reloaded scene: the first manager goes on serving.
        CheckDependencies();
        scene().Destroy(&gameObject());
        return;
    }
    scene().DontDestroyOnLoad(&gameObject());
    instance = this;
    sinks_ = Services::analyticsSinks();
    CheckDependencies();
    // Only the surviving manager subscribes: a copy's subscription would outlive it and log every message
    // once more after each reload.
    messaging_ = Services::messaging();
    if (messaging_) {
        messaging_->Subscribe([this](const std::string& token) { OnTokenReceived(token); },
                              [this](const std::string& sender) { OnMessageReceived(sender); });
    }
}

void AnalyticsManager::OnDestroy() {
    if (messaging_) messaging_->Subscribe({}, {});
}

// The local platform has no prerequisites to fix: the check completes at once.
void AnalyticsManager::CheckDependencies() {
    if (instance) instance->collectionEnabled_ = true;
}

// The token is a credential of this installation: it stays out of the log.
void AnalyticsManager::OnTokenReceived(const std::string&) {
    engine::Log::Info("Received a push registration token");
}

void AnalyticsManager::OnMessageReceived(const std::string& sender) {
    engine::Log::Info("Received a new message from: " + sender);
}

void AnalyticsManager::LogShowInter() { Send({"Ads_Inter", {}}); }

void AnalyticsManager::LogShowReward() { Send({"Ads_Reward", {}}); }

void AnalyticsManager::LogRewarded(const std::string& reward) {
    Send({"Ads_Rewarded", std::pair<std::string, std::string>{"RewardType", reward}});
}

void AnalyticsManager::LogScoreMark(int mark) { Send({ScoreMarkEventName(mark), {}}); }

void AnalyticsManager::LogPowerUp(const std::string& powerup) { Send({"Power_Up_" + powerup + "_Used", {}}); }

std::string AnalyticsManager::ScoreMarkEventName(int mark) {
    return "ScoreMark_" + std::string(mark < 10 ? "0" : "") + std::to_string(mark) + "_Passed";
}

void AnalyticsManager::Send(AnalyticsEvent event) {
    if (!collectionEnabled_) return;
    for (const auto& sink : sinks_) sink->Send(event);
    recent_.push_back(std::move(event));
    if (recent_.size() > kRecentEvents) recent_.pop_front();
    ++sent_;
}

}  // namespace dice
