/*
 * Runs two advertisements through a cycle of load, show, close and load again. Listeners only
 * queue what the network raises; Update drains the queue and passes each current event to the
 * handler of its kind, which freezes or restarts game time, grants rewards and starts the next
 * load. A rewarded request crosses several of these steps: ShowRewardedAd stores the shared
 * rewardType, EarnedReward credits it, and Closed runs the matching effect wired by the scene. The
 * generation number ties each queued event to the advertisement that raised it.
 */
#include "services/AdManager.h"

#include <array>

#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "persistence/EnumName.h"
#include "persistence/PlayerInfo.h"
#include "services/AnalyticsManager.h"
#include "services/Services.h"

namespace dice {

// Names stand in the order of the enumerators, from Undo = 0 to BombX2 = 4, so a new reward needs
// its name at the same position. The specialisation must come before the first use of the name
// lookups below.
template <>
struct EnumMembers<AdManager::RewardType> {
    static constexpr std::string_view typeName = "RewardType";
    static constexpr std::array<std::string_view, 5> names = {"Undo", "Bomb", "SecondChance", "UndoX2",
                                                              "BombX2"};
};

namespace {

// The generation counters have one slot for each of the two kinds; a third kind would need a
// larger array.
constexpr size_t Index(AdKind kind) { return static_cast<size_t>(kind); }

// Null when no analytics manager exists, so callers test it before logging.
AnalyticsManager* Analytics() { return AnalyticsManager::instance.get(); }

}  // namespace

void AdManager::Start() {
    instance = this;
    const AdSettings& settings = Services::adSettings();
    rewardedAdUnitId = settings.rewardedAdUnitId;
    interstitialAdUnitId = settings.interstitialAdUnitId;
    // The provider must exist and have its test devices before the first loads, which create
    // advertisements through it.
    provider_ = Services::MakeAdProvider();
    provider_->Initialize([] {});
    provider_->SetTestDevices(settings.testDevices);
    loadRewardedAd();
    loadInterstitialAd();
}

void AdManager::OnDestroy() {
    // A network event arriving later finds no advertisement to act on.
    rewardedAd.reset();
    interstitialAd.reset();
    // A scene reload while an advertisement shows must not leave the next scene frozen.
    if (open_) engine::Time::setTimeScale(1);
}

void AdManager::ShowRewardedAd(std::string_view rewardName) {
    AdManager* manager = instance.get();
    // Both this check and the name check come before rewardType is written, so a refused request
    // leaves the earlier reward as it was.
    if (!manager || !manager->IsRewardedLoaded()) return;
    const std::optional<RewardType> reward = TryParseMember<RewardType>(rewardName);
    if (!reward) {
        engine::Log::Error("\"" + std::string(rewardName) + "\" is not a member of RewardType");
        return;
    }
    rewardType = *reward;
    manager->showRewardedAd();
}

std::string AdManager::RewardTypeName(RewardType reward) { return std::string(MemberName(reward)); }

void AdManager::showRewardedAd() {
    if (!IsRewardedLoaded()) return;
    isRewarded = true;
    if (Analytics()) Analytics()->LogShowReward();
    rewardedAd->Show();
}

void AdManager::showInterstitialAd() {
    if (!IsInterstitialLoaded()) return;
    if (Analytics()) Analytics()->LogShowInter();
    interstitialAd->Show();
}

std::unique_ptr<Ad> AdManager::Make(AdKind kind, const std::string& unitId) {
    std::unique_ptr<Ad> ad = provider_->Create(kind, unitId);
    // Each new advertisement takes the next number of its kind, and its listener carries that
    // number. Once number 2 replaces number 1, a late event marked 1 no longer matches and is
    // ignored.
    const int generation = ++generation_[Index(kind)];
    ad->Subscribe([this, kind, generation](Ad::Event event) {
        // May run on a network thread, so it touches nothing but the queue, under the lock.
        const std::lock_guard<std::mutex> lock(postedMutex_);
        posted_.push_back({kind, generation, event});
    });
    return ad;
}

void AdManager::loadRewardedAd() {
    rewardedAd = Make(AdKind::Rewarded, rewardedAdUnitId);
    rewardedAd->Load();
}

void AdManager::loadInterstitialAd() {
    // The old interstitial is destroyed before the provider is asked for another, whereas the
    // rewarded one is replaced only after its successor is made.
    interstitialAd.reset();
    interstitialAd = Make(AdKind::Interstitial, interstitialAdUnitId);
    interstitialAd->Load();
}

engine::Routine AdManager::waitAndReloadRewardedAd() {
    // Real time, so a frozen game does not hold up the retry.
    co_await engine::WaitForSecondsRealtime(kReloadDelaySeconds);
    loadRewardedAd();
}

engine::Routine AdManager::waitAndReloadInterstitialAd() {
    co_await engine::WaitForSecondsRealtime(kReloadDelaySeconds);
    loadInterstitialAd();
}

void AdManager::Update() {
    std::vector<Posted> events;
    {
        // The queue is taken in one swap and handled unlocked. Handlers start loads, and a
        // provider that raises an event from within Load would otherwise block on this same mutex.
        // Events raised meanwhile wait for the next update.
        const std::lock_guard<std::mutex> lock(postedMutex_);
        events.swap(posted_);
    }
    for (const Posted& posted : events) {
        // Compared event by event, because an earlier event in the batch may have replaced the
        // advertisement: after Closed loads the next one, the rest of the old one's events are
        // dropped.
        if (posted.generation == generation_[Index(posted.kind)]) Dispatch(posted.kind, posted.event);
    }
    const std::optional<double> timeout = provider_ ? provider_->openTimeout() : std::nullopt;
    if (open_ && timeout && engine::Time::realtimeSinceStartup() - openedAt_ > *timeout) CloseAbandonedAd();
}

void AdManager::Dispatch(AdKind kind, Ad::Event event) {
    if (kind == AdKind::Rewarded) {
        HandleRewarded(event);
    } else {
        HandleInterstitial(event);
    }
}

void AdManager::HandleRewarded(Ad::Event event) {
    switch (event) {
        case Ad::Event::FailedToLoad:
        case Ad::Event::FailedToShow:
            StartRoutine(waitAndReloadRewardedAd());
            break;
        case Ad::Event::Opening:
            Opened(AdKind::Rewarded);
            // Cleared for each showing, so a second chance earned earlier cannot continue the game
            // when this one closes.
            isSecondChanceRewarded = false;
            break;
        case Ad::Event::EarnedReward:
            HandleUserEarnedReward();
            break;
        case Ad::Event::Closed:
            HandleRewardedAdClosed();
            break;
        case Ad::Event::Loaded:
        case Ad::Event::LeavingApplication:
            break;
    }
}

void AdManager::HandleInterstitial(Ad::Event event) {
    switch (event) {
        case Ad::Event::FailedToLoad:
            StartRoutine(waitAndReloadInterstitialAd());
            break;
        case Ad::Event::Opening:
            Opened(AdKind::Interstitial);
            break;
        case Ad::Event::Closed:
            open_.reset();
            loadInterstitialAd();
            engine::Time::setTimeScale(1);
            break;
        case Ad::Event::FailedToShow:
        case Ad::Event::EarnedReward:
        case Ad::Event::Loaded:
        case Ad::Event::LeavingApplication:
            break;
    }
}

void AdManager::Opened(AdKind kind) {
    engine::Time::setTimeScale(0);
    open_ = kind;
    // Measured in real time, since game time stands still until the close and the timeout would
    // never run out.
    openedAt_ = engine::Time::realtimeSinceStartup();
}

void AdManager::HandleUserEarnedReward() {
    isRewarded = true;
    if (Analytics()) Analytics()->LogRewarded(RewardTypeName(rewardType));
    // Undo and bomb rewards are credited at once, so UndoX2 turns 3 undos into 5 before the
    // advertisement closes. SecondChance only sets a flag, which the close handler reads.
    switch (rewardType) {
        case RewardType::Undo:
            PlayerInfo::SetUndoCount(PlayerInfo::GetUndoCount() + 1);
            break;
        case RewardType::Bomb:
            PlayerInfo::SetBombCount(PlayerInfo::GetBombCount() + 1);
            break;
        case RewardType::SecondChance:
            isSecondChanceRewarded = true;
            break;
        case RewardType::UndoX2:
            PlayerInfo::SetUndoCount(PlayerInfo::GetUndoCount() + 2);
            break;
        case RewardType::BombX2:
            PlayerInfo::SetBombCount(PlayerInfo::GetBombCount() + 2);
            break;
    }
}

void AdManager::HandleRewardedAdClosed() {
    open_.reset();
    loadRewardedAd();
    // Time runs again before the effects below, so they start in a moving game.
    engine::Time::setTimeScale(1);
    const auto run = [](const std::function<void()>& effect) {
        // An effect the scene has not wired is skipped.
        if (effect) effect();
    };
    if (rewardType == RewardType::Undo) {
        run(closeEffects.triggerUndoNotice);
    } else if (rewardType == RewardType::Bomb) {
        run(closeEffects.triggerBombNotice);
    } else if (isSecondChanceRewarded) {
        run(closeEffects.continueGame);
    } else if ((rewardType == RewardType::UndoX2 || rewardType == RewardType::BombX2) && isRewarded) {
        if (closeEffects.closeScoreMarkBtn) closeEffects.closeScoreMarkBtn("rewardAd");
    }
}

// The network never reported the close: the game must not stay frozen under an advertisement that is gone.
void AdManager::CloseAbandonedAd() {
    // Needs an open advertisement. The kind is copied because handling Closed empties open_.
    const AdKind kind = *open_;
    engine::Log::Error("The " + std::string(kind == AdKind::Rewarded ? "rewarded" : "interstitial") +
                       " advertisement did not close; closing it");
    (kind == AdKind::Rewarded ? rewardedAd : interstitialAd)->Abandon();
    // Whatever the old advertisement still reports is dropped.
    ++generation_[Index(kind)];
    // Dispatched directly, past the queue and its generation check, so the usual close path
    // restarts time and loads a successor.
    Dispatch(kind, Ad::Event::Closed);
}

}  // namespace dice
