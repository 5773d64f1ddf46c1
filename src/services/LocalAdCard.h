#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "services/AdManager.h"
#include "services/AdProvider.h"

namespace engine {
class Text;
}

namespace dice {

// The game's own advertisement card, shown where no advertising network is configured: a countdown in
// real time (the game's time stands still under it). A rewarded card names its reward and earns it when
// the countdown ends; an interstitial closes itself then. The close control works at any moment; a
// rewarded card closed before its countdown ends says that no reward was given before it goes.
class LocalAdCard : public engine::Component {
public:
    static inline engine::Ref<LocalAdCard> instance;
    static constexpr float kCountdownSeconds = 5;
    // How long a rewarded card closed early stays to say that it earned nothing.
    static constexpr float kNoRewardSeconds = 2;
    static constexpr const char* kNoRewardText = "Closed early:\nno reward given.";
    static constexpr const char* kInterstitialText = "A short break keeps\nthe game free.";

    // Scene references, assigned by the scene builder.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> messageTxt;
    engine::Ref<engine::Text> countdownTxt;

    // What the card says it gives for watching.
    static std::string RewardOffer(AdManager::RewardType reward);

    // Shows the card; `raise` receives Opening now, EarnedReward when a rewarded countdown ends, and
    // Closed when the card closes. False when the card is already open.
    bool Open(AdKind kind, std::function<void(Ad::Event)> raise);
    // The close control.
    void Close();
    // Takes the card off the screen without an event.
    void Dismiss();
    bool isOpen() const { return static_cast<bool>(raise_); }
    float remainingSeconds() const { return remaining_; }

protected:
    void Awake() override;
    void Update() override;

private:
    enum class Stage { Counting, Watched, ClosedEarly };

    void CountdownEnded();
    void ShowStage();

    AdKind kind_ = AdKind::Rewarded;
    Stage stage_ = Stage::Counting;
    std::function<void(Ad::Event)> raise_;
    // Real seconds left of the countdown, or of the no-reward message.
    float remaining_ = 0;
};

}  // namespace dice
