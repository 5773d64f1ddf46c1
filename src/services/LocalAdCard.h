#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "services/AdProvider.h"

namespace engine {
class Text;
}

namespace dice {

// The game's own advertisement card, shown where no advertising network is configured: a countdown in
// real time (the game's time stands still under it), then the reward. Its close control works at any
// moment; closing before the countdown ends earns nothing.
class LocalAdCard : public engine::Component {
public:
    static inline engine::Ref<LocalAdCard> instance;
    static constexpr float kCountdownSeconds = 5;

    // Scene references, assigned by the scene builder.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> countdownTxt;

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
    void ShowCountdown();

    AdKind kind_ = AdKind::Rewarded;
    std::function<void(Ad::Event)> raise_;
    float remaining_ = 0;
};

}  // namespace dice
