/*
 * Runs an advertisement card on a countdown and reports its course through the callback given to
 * Open. An interstitial closes itself at zero; a rewarded card raises EarnedReward and then waits
 * for Close.
 */
#include "services/LocalAdCard.h"

#include <cmath>

#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace dice {

void LocalAdCard::Awake() { instance = this; }

std::string LocalAdCard::RewardOffer(AdManager::RewardType reward) {
    using RewardType = AdManager::RewardType;
    switch (reward) {
        case RewardType::Undo:
            return "Watch to get Undo x1";
        case RewardType::Bomb:
            return "Watch to get Bomb x1";
        case RewardType::UndoX2:
            return "Watch to get Undo x2";
        case RewardType::BombX2:
            return "Watch to get Bomb x2";
        case RewardType::SecondChance:
            return "Watch to continue\nyour game";
    }
    return {};
}

bool LocalAdCard::Open(AdKind kind, std::function<void(Ad::Event)> raise) {
    if (isOpen() || !panel) return false;
    kind_ = kind;
    stage_ = Stage::Counting;
    raise_ = std::move(raise);
    remaining_ = kCountdownSeconds;
    if (messageTxt) {
        // The offer is read from the manager's static reward type, which must be set before the
        // card opens.
        messageTxt->text = kind == AdKind::Rewarded ? RewardOffer(AdManager::rewardType) : kInterstitialText;
    }
    panel->SetActive(true);
    ShowStage();
    raise_(Ad::Event::Opening);
    return true;
}

void LocalAdCard::Update() {
    if (!isOpen() || stage_ == Stage::Watched) return;
    // Unscaled time, because the manager stops the game's time while an advertisement is open.
    remaining_ -= engine::Time::unscaledDeltaTime();
    if (remaining_ > 0) {
        ShowStage();
    } else if (stage_ == Stage::ClosedEarly) {
        Close();
    } else {
        CountdownEnded();
    }
}

void LocalAdCard::CountdownEnded() {
    remaining_ = 0;
    if (kind_ == AdKind::Interstitial) {
        Close();
        return;
    }
    // Set before the event, so that a Close from here on no longer counts as early.
    stage_ = Stage::Watched;
    raise_(Ad::Event::EarnedReward);
    ShowStage();
}

void LocalAdCard::ShowStage() {
    if (!countdownTxt) return;
    // Rounded up, so 0.2 seconds left still shows 1.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(remaining_)));
    switch (stage_) {
        case Stage::Counting:
            countdownTxt->text = (kind_ == AdKind::Rewarded ? "Reward in " : "Closes in ") + seconds;
            break;
        case Stage::Watched:
            countdownTxt->text = "Reward earned!";
            break;
        case Stage::ClosedEarly:
            countdownTxt->text = "";
            break;
    }
}

void LocalAdCard::Close() {
    if (!isOpen()) return;
    // Closing early raises nothing yet: the no-reward text shows first, and a second call or the
    // timer's end then raises Closed without EarnedReward.
    if (kind_ == AdKind::Rewarded && stage_ == Stage::Counting) {
        stage_ = Stage::ClosedEarly;
        remaining_ = kNoRewardSeconds;
        if (messageTxt) messageTxt->text = kNoRewardText;
        ShowStage();
        return;
    }
    // Taken out first because Dismiss clears it; the listener then runs with the panel already
    // hidden.
    const auto raise = std::move(raise_);
    Dismiss();
    raise(Ad::Event::Closed);
}

void LocalAdCard::Dismiss() {
    raise_ = nullptr;
    if (panel) panel->SetActive(false);
}

}  // namespace dice
