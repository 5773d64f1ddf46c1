#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/AnalyticsEvent.h"

namespace dice {

class MessagingClient;

// Turns game moments into analytics events with fixed names and registers for push messages. The first
// manager survives every reload of the scene; a copy arriving with a reloaded scene removes its object.
// Its sinks and messaging client come from Services when it wakes.
class AnalyticsManager : public engine::Component {
public:
    static inline engine::Ref<AnalyticsManager> instance;
    // The recent events kept for the state dump.
    static constexpr std::size_t kRecentEvents = 64;

    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const std::string& sender);

    void LogShowInter();
    void LogShowReward();
    void LogRewarded(const std::string& reward);
    void LogScoreMark(int mark);
    void LogPowerUp(const std::string& powerup);

    // "ScoreMark_01_Passed" for 1, "ScoreMark_10_Passed" for 10.
    static std::string ScoreMarkEventName(int mark);

    bool collectionEnabled() const { return collectionEnabled_; }
    // The last kRecentEvents events sent, oldest first, and how many were sent in all.
    const std::deque<AnalyticsEvent>& recentEvents() const { return recent_; }
    std::size_t sentCount() const { return sent_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Send(AnalyticsEvent event);
    void CheckDependencies();

    // Switched on by the dependency check's completion, which may run on another thread.
    std::atomic<bool> collectionEnabled_ = false;
    std::vector<std::shared_ptr<AnalyticsSink>> sinks_;
    std::shared_ptr<MessagingClient> messaging_;
    std::deque<AnalyticsEvent> recent_;
    std::size_t sent_ = 0;
};

}  // namespace dice
