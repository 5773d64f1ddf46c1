/*
 * Runs a countdown panel whose stored callback doubles as its open flag: Open sets the callback,
 * Update counts down and reports the reward, and Close or Dismiss clears it. One countdown value
 * drives both the reward and the caption.
 */
#include "services/LocalAdCard.h"

#include <cmath>
#include <string>

#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace dice {

void LocalAdCard::Awake() { instance = this; }

bool LocalAdCard::Open(AdKind kind, std::function<void(Ad::Event)> raise) {
    if (isOpen() || !panel) return false;
    kind_ = kind;
    raise_ = std::move(raise);
    remaining_ = kCountdownSeconds;
    panel->SetActive(true);
    ShowCountdown();
    raise_(Ad::Event::Opening);
    return true;
}

void LocalAdCard::Update() {
    if (!isOpen() || remaining_ <= 0) return;
    remaining_ -= engine::Time::unscaledDeltaTime();
    // The early return above lets this branch run once per opening. With 0.1 s left and a frame of
    // 0.3 s, the value falls to -0.2, is set to 0 and the reward is raised.
    if (remaining_ <= 0) {
        remaining_ = 0;
        if (kind_ == AdKind::Rewarded) raise_(Ad::Event::EarnedReward);
    }
    ShowCountdown();
}

void LocalAdCard::ShowCountdown() {
    if (!countdownTxt) return;
    if (remaining_ > 0) {
        const std::string seconds = std::to_string(static_cast<int>(std::ceil(remaining_)));
        countdownTxt->text = (kind_ == AdKind::Rewarded ? "Reward in " : "Closes in ") + seconds;
    } else {
        countdownTxt->text = kind_ == AdKind::Rewarded ? "Reward earned!" : "Thanks for watching!";
    }
}

void LocalAdCard::Close() {
    if (!isOpen()) return;
    // The callback is taken out and the card dismissed before Closed is raised, so a handler
    // already sees a closed card and can open it again.
    const auto raise = std::move(raise_);
    Dismiss();
    raise(Ad::Event::Closed);
}

void LocalAdCard::Dismiss() {
    raise_ = nullptr;
    if (panel) panel->SetActive(false);
}

}  // namespace dice
