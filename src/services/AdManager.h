#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "services/AdProvider.h"

namespace dice {

// Keeps one rewarded and one interstitial advertisement loading or loaded, shows them on request, stands
// the game's time still while one covers the screen, and grants the reward of a rewarded one. The network
// is the provider that Services makes when the manager starts; its events are handled on the main thread,
// in the manager's update.
class AdManager : public engine::Component {
public:
    enum class RewardType { Undo = 0, Bomb = 1, SecondChance = 2, UndoX2 = 3, BombX2 = 4 };

    // What a closed rewarded advertisement does in the game; wired by the scene.
    struct CloseEffects {
        std::function<void()> triggerUndoNotice;
        std::function<void()> triggerBombNotice;
        std::function<void()> continueGame;
        std::function<void(const std::string& origin)> closeScoreMarkBtn;
    };

    static constexpr double kReloadDelaySeconds = 10;

    static inline RewardType rewardType = RewardType::Undo;
    static inline engine::Ref<AdManager> instance;

    CloseEffects closeEffects;
    std::unique_ptr<Ad> rewardedAd;
    bool isSecondChanceRewarded = false;
    std::unique_ptr<Ad> interstitialAd;
    std::string rewardedAdUnitId;
    std::string interstitialAdUnitId;
    bool isRewarded = false;

    // The game's one way to ask for a rewarded advertisement: only when one is loaded, the reward is set
    // from its member name and the advertisement shown. A name that is no member is an error line.
    static void ShowRewardedAd(std::string_view rewardName);
    static std::string RewardTypeName(RewardType reward);

    void showRewardedAd();
    void showInterstitialAd();
    void loadRewardedAd();
    void loadInterstitialAd();
    engine::Routine waitAndReloadRewardedAd();
    engine::Routine waitAndReloadInterstitialAd();

    bool IsRewardedLoaded() const { return rewardedAd && rewardedAd->IsLoaded(); }
    bool IsInterstitialLoaded() const { return interstitialAd && interstitialAd->IsLoaded(); }
    // The kind of advertisement on the screen, if any.
    std::optional<AdKind> openAd() const { return open_; }
    const AdProvider* provider() const { return provider_.get(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Posted {
        AdKind kind;
        int generation;
        Ad::Event event;
    };

    std::unique_ptr<Ad> Make(AdKind kind, const std::string& unitId);
    void Dispatch(AdKind kind, Ad::Event event);
    void HandleRewarded(Ad::Event event);
    void HandleInterstitial(Ad::Event event);
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();
    void Opened(AdKind kind);
    void CloseAbandonedAd();

    std::unique_ptr<AdProvider> provider_;
    // Events a network raises wait here for the main thread; events of a replaced advertisement are
    // dropped by their generation.
    std::mutex postedMutex_;
    std::vector<Posted> posted_;
    int generation_[2] = {0, 0};
    std::optional<AdKind> open_;
    double openedAt_ = 0;
};

}  // namespace dice
