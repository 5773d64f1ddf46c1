#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "services/AdProvider.h"

namespace dice {

class ScriptedAd;

// An advertising network whose outcomes a test or a runner script decides: whether loads succeed, fail
// or never finish, and whether the showing advertisement's reward is earned before it closes. It
// outlives scene reloads; every manager's advertisements register with it.
class ScriptedAdNetwork {
public:
    enum class LoadOutcome { Loaded, Failed, Pending };

    explicit ScriptedAdNetwork(LoadOutcome outcome = LoadOutcome::Loaded) : outcome_(outcome) {}

    // How loads end from now on; loads still pending end that way at once.
    void SetLoadOutcome(LoadOutcome outcome);
    LoadOutcome loadOutcome() const { return outcome_; }

    // The showing advertisement earns its reward (rewarded ones only) / closes. False when none shows.
    bool EarnReward();
    bool Close();

    // Loads asked for so far, by kind.
    int loadRequests(AdKind kind) const { return loads_[static_cast<size_t>(kind)]; }
    bool isShowing() const { return showing_ != nullptr; }

private:
    friend class ScriptedAd;
    void Register(ScriptedAd* ad);
    void Unregister(ScriptedAd* ad);

    LoadOutcome outcome_;
    std::vector<ScriptedAd*> ads_;
    ScriptedAd* showing_ = nullptr;
    std::array<int, 2> loads_{};
};

class ScriptedAd : public Ad {
public:
    ScriptedAd(ScriptedAdNetwork& network, AdKind kind);
    ~ScriptedAd() override;

    void Load() override;
    bool IsLoaded() const override { return loaded_; }
    void Show() override;
    void Abandon() override;

private:
    friend class ScriptedAdNetwork;
    void Resolve(ScriptedAdNetwork::LoadOutcome outcome);

    ScriptedAdNetwork& network_;
    AdKind kind_;
    bool pending_ = false;
    bool loaded_ = false;
};

class ScriptedAdProvider : public AdProvider {
public:
    explicit ScriptedAdProvider(std::shared_ptr<ScriptedAdNetwork> network) : network_(std::move(network)) {}

    std::unique_ptr<Ad> Create(AdKind kind, const std::string& unitId) override;
    std::string name() const override { return "scripted"; }

private:
    std::shared_ptr<ScriptedAdNetwork> network_;
};

}  // namespace dice
